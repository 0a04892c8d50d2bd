// A zone that lets a body go while the player is inside: when a collider whose own object
// is tagged "Player" enters, `rig` falls (dynamic, with gravity); when one leaves, `rig`
// is held again (kinematic, without gravity).
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Rigidbody;

class PlayerTriggerEnterRigid : public Component {
 public:
  Ref<Rigidbody> rig;

  static void Describe(Schema<PlayerTriggerEnterRigid>& s);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
