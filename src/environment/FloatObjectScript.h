// On each drivable car: floating in deep water. While the car is in the water (its
// trigger meets the object named "WaterCollider") each physics step lifts it by how deep
// it sits in a band of `floatThreshold` above `waterLevel`, damps its motion hard, and
// counts the time afloat: after 5 seconds the engine drowns (switched off, the message
// shown), and from 4.5 seconds on the band widens by 5 a second of floating, so the car
// rides higher the longer it stays in.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Collider;

class FloatObjectScript : public Component {
 public:
  EntityRef engineDamageText;  // shown once the engine has drowned
  float waterLevel = 0;        // world height of the water surface for this car
  float floatThreshold = 2;    // metres above waterLevel over which the lift fades out
  float maxFloatThreshold = 250;
  float waterDensity = 0.125f;  // damping of the lift by vertical speed
  float downForce = 4;          // per unit of mass, downwards while afloat
  float decreaseSpeed = 0.8f;   // fraction of the velocity removed each physics step
  float forceFactor = 0;        // last lift factor
  Vec3 floatForce{0, 0, 0};     // last force applied, newtons
  float timeEngineDamage = 0;   // seconds afloat
  bool VoVode = false;          // in the water

  static void Describe(Schema<FloatObjectScript>& s);
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
