/*
 * Enters a collider in the World's PhysicsWorld when it is enabled and takes it out when it is
 * disabled.
 */
#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace kc {

void Collider::Describe(Schema<Collider>& s) {
  s.Field("isTrigger", &Collider::isTrigger);
  s.Field("center", &Collider::center).Unit("metres").Range(-kMaxShapeSize, kMaxShapeSize);
  s.Field("friction", &Collider::friction).Range(0, 1);
  s.Field("bounciness", &Collider::bounciness).Range(0, 1);
}

Rigidbody* Collider::attachedRigidbody() const { return owner_.get(); }

// A collider with no physics_ counts as not valid, as does one the physics world rejects.
bool Collider::valid() const { return physics_ && physics_->ColliderValid(*this); }

void Collider::OnEnable() { world().System<PhysicsWorld>().Register(*this); }
void Collider::OnDisable() {
  // With no physics_ there is nothing to leave.
  if (physics_) physics_->Unregister(*this);
}

}  // namespace kc
