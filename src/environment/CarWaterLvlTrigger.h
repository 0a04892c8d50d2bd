// Shows the repair-and-teleport controls while a car (its collider tagged
// "ChangeWaterLvl") is inside this volume.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Collider;

class CarWaterLvlTrigger : public Component {
 public:
  EntityRef RepairGuiAndTeleport;

  static void Describe(Schema<CarWaterLvlTrigger>& s);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
