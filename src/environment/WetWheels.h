// On each drivable player car: the spray its wheels throw on a wet road. While active
// (the weather switched it on through the car spawner), each wheel's emitter runs when
// the car is on the ground at `speedThreshold` or faster.
#pragma once

#include <vector>

#include "driving/WheelSpray.h"
#include "platform/core/Component.h"

namespace kc {

class ParticleSystem;
class VehicleController;

class WetWheels : public Component, public WheelSpray {
 public:
  // ---- "Splash Settings" ----
  EntityRef SplashEffect;                        // spray object switched with the wet state
  std::vector<Ref<ParticleSystem>> WheelSplash;  // one emitter per wheel
  // ---- "Speed Threshold" ----
  float speedThreshold = 30;      // the vehicle controller's speed reading
  Ref<VehicleController> player;  // the car's own, found at creation
  bool isActive = false;          // the road is wet for this car

  static void Describe(Schema<WetWheels>& s);
  void OnCreate() override;
  void Start() override;
  void LateUpdate() override;

  void ActivateSplashEffect();
  void DeactivateSplashEffect();
  void SetSplashState(bool state);
  void SetSplashActive(bool active) override;
};

}  // namespace kc
