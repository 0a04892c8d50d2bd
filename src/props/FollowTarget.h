// Keeps an object (a map marker, a light) above the player's car: the car comes from the
// scene's car spawner on `Target`, and the object is placed at the car's position +
// `offset` every frame after all per-frame work, without turning. Until the car exists
// the object stays where it is; it attaches as soon as there is one, and again after the
// car was replaced.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class FollowTarget : public Component {
 public:
  EntityRef Target;  // the object carrying the scene's car spawner
  Vec3 offset{0, 7.5f, 0};
  EntityRef tPlayer;  // the car followed

  static void Describe(Schema<FollowTarget>& s);
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void FindCar();
};

}  // namespace kc
