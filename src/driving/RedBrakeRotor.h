// On each car template, after the car's own update every frame: the brake discs glow
// while the car brakes at speed and cool otherwise, the brake lights show while the brake
// is pressed (blinking in an emergency stop, where the template asks), and an air-brake
// spoiler rises under hard braking.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace kc {

class Material;
class VehicleController;

class RedBrakeRotor : public Component {
 public:
  std::shared_ptr<Material> material;  // the discs' glow ("_Blend")
  float brakingWarmConstant = 0.05f;
  float coolingConstant = 0.005f;  // glow lost per frame
  float warmTreshold = 1000;       // speed that warms by (warm - cool) per frame
  float intensityMin = 0;
  float intensityMax = 1;
  float intensity = 0;
  bool EmergencyBlink = false;
  bool ActiveSpoiler = false;  // the car has an air-brake spoiler
  bool wasBraking = false;
  std::vector<EntityRef> BrakingLights;
  std::vector<EntityRef> Spoilers;  // each with its ActiveSpoiler
  Ref<VehicleController> player;

  static void Describe(Schema<RedBrakeRotor>& s);
  void Start() override;
  void LateUpdate() override;

 private:
  void ShowLights(bool on);
  void RaiseSpoilers(bool up);
};

}  // namespace kc
