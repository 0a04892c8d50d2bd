// A water-level zone: a car that enters it (its collider tagged "ChangeWaterLvl") floats
// at `newWaterLevel` inside, and at its own level again when it leaves. The zone keeps
// only the last car that entered.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Collider;
class FloatObjectScript;

class changewaterleve : public Component {
 public:
  float newWaterLevel = 0;           // world height of the water inside the zone
  Ref<FloatObjectScript> objScript;  // the last car that entered
  float oldWaterLevel = 0;           // its level before it entered

  static void Describe(Schema<changewaterleve>& s);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
