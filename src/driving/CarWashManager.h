// On the car-wash building: its animation (bool "ON") runs while a player's car is in
// the wash trigger.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Animator;

class CarWashManager : public Component {
 public:
  Ref<Animator> CarWashAnim;

  static void Describe(Schema<CarWashManager>& s);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
