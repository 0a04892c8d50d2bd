// Wet roads drive wet: on a car, it lowers the tyres' grip while the road is wet. Each
// physics step the car's grip factor is 1 - (1 - wetGrip) x the road's wetness, which the
// scene's day-night cycle eases with the road's gloss; so the grip falls to `wetGrip`
// (0.7: 70 % of the dry grip) over the 2 s the road takes to turn wet, 40 s after rain
// begins, and comes back as the road dries.
//
// The driving option "WetGrip" (int: 1 on, the default; 0 off) is read when the car
// starts; switched off, the grip stays as the driving behaviour sets it.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class DayNightCycle;
class VehicleController;

class WetRoadGrip : public Component {
 public:
  static constexpr const char* kOptionKey = "WetGrip";

  float wetGrip = 0.7f;           // grip factor on a fully wet road, 0.05..1
  Ref<VehicleController> player;  // the car's own, found at creation
  Ref<DayNightCycle> weather;     // the scene's cycle, found when the car starts
  bool optionOn = true;           // the stored option
  float currentGrip = 1;          // the factor set last

  static void Describe(Schema<WetRoadGrip>& s);
  void OnCreate() override;
  void Start() override;
  void FixedUpdate() override;

  // Store the option and apply it at once (an options button).
  void EnableWetGrip();
  void DisableWetGrip();

 private:
  void Apply();
};

}  // namespace kc
