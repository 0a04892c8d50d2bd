/*
 * Flips rig between simulated and held, changing isKinematic and useGravity as a pair each time.
 */
#include "props/PlayerTriggerEnterRigid.h"

#include "platform/physics/Rigidbody.h"
#include "props/PropZones.h"

namespace kc {

void PlayerTriggerEnterRigid::Describe(Schema<PlayerTriggerEnterRigid>& s) {
  s.Field("rig", &PlayerTriggerEnterRigid::rig);
}
KC_COMPONENT(PlayerTriggerEnterRigid);

void PlayerTriggerEnterRigid::OnTriggerEnter(Collider& other) {
  if (!props::OwnTagged(other, props::kPlayerTag)) return;
  if (Rigidbody* rb = rig.get()) {
    // Gravity does not move a kinematic body, so this flag has to be cleared as well for rig to
    // fall.
    rb->isKinematic = false;
    rb->useGravity = true;
  }
}

void PlayerTriggerEnterRigid::OnTriggerExit(Collider& other) {
  if (!props::OwnTagged(other, props::kPlayerTag)) return;
  if (Rigidbody* rb = rig.get()) {
    rb->isKinematic = true;
    rb->useGravity = false;
  }
}

}  // namespace kc
