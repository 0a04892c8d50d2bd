// Day and night driven by an animation instead of a clock: the "WeatherManager" animator
// turns the sky through its state "Rotate" and a second animator moves a day-night
// indicator; `Day` and `Night` switch the house windows and the street lamps. The sky
// starts turning 300 seconds of game time after the scene starts (or when a button
// starts it earlier).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace kc {

class Animator;
class Material;

class DayAndNight : public Component {
 public:
  std::shared_ptr<Material> HouseWindows;    // "_EMISSION" on at night
  Ref<Animator> WeatherManager;              // plays "Rotate"
  Ref<Animator> DayNightIndicator;           // plays "DayNightIndicatorPostion"
  std::vector<EntityRef> LampsLightsStatic;  // lamp lights, on at night
  bool isNight = false;

  static void Describe(Schema<DayAndNight>& s);
  void Start() override;

  void Day();
  void Night();
  void SkipToDay();
  void SkipToNight();
  void ResumeDayNight();

 private:
  Routine EnableLater();
  void Hold(float normalizedTime, float speed);
};

}  // namespace kc
