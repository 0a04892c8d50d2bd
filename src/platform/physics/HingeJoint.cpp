/*
 * Describes a hinge's settings and enters the joint in the World's PhysicsWorld while it is
 * enabled. The constraint itself lives in the physics scene and is reached through handle_.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace kc {

KC_COMPONENT(HingeJoint);

void JointLimits::Describe(Schema<JointLimits>& s) {
  s.Field("min", &JointLimits::min).Unit("degrees");
  s.Field("max", &JointLimits::max).Unit("degrees");
  s.Field("bounciness", &JointLimits::bounciness);
  s.Field("bounceMinVelocity", &JointLimits::bounceMinVelocity).Unit("m/s");
  s.Field("contactDistance", &JointLimits::contactDistance).Unit("degrees");
}

void HingeJoint::Describe(Schema<HingeJoint>& s) {
  s.Field("connectedBody", &HingeJoint::connectedBody);
  s.Field("anchor", &HingeJoint::anchor).Unit("metres");
  s.Field("axis", &HingeJoint::axis);
  s.Field("useLimits", &HingeJoint::useLimits);
  s.Field("limits", &HingeJoint::limits);
  s.Field("breakForce", &HingeJoint::breakForce).Unit("N");
  s.Field("breakTorque", &HingeJoint::breakTorque).Unit("N m");
  s.Field("enableCollision", &HingeJoint::enableCollision);
  s.Field("angle", &HingeJoint::angle).Unit("degrees");
}

// A joint needs a body to hold, so a missing Rigidbody is added here and an existing one is left
// as it is.
void HingeJoint::OnCreate() {
  if (!entity().GetComponent<Rigidbody>()) entity().AddComponent<Rigidbody>();
}

void HingeJoint::OnEnable() { world().System<PhysicsWorld>().Register(*this); }
void HingeJoint::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

float HingeJoint::currentForce() const {
  // Reads 0 while the joint has no constraint in the scene, so callers need not check for one
  // first.
  return handle_ && physics_ ? physics_->scene().JointForce(handle_) : 0;
}

}  // namespace kc
