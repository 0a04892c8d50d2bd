/*
 * Keeps a body's plain fields and its counterpart in the physics scene in step. MakeDesc turns the
 * fields into a BodyDesc, while the motion methods call the scene directly through handle_. Until
 * handle_ is set, setters only store, getters fall back to the fields or the transform, and forces
 * are dropped. Where a call reads a velocity back, it writes the public field and its synced copy
 * together, so the two agree afterwards.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace kc {

KC_COMPONENT(Rigidbody);

void Rigidbody::Describe(Schema<Rigidbody>& s) {
  s.Field("mass", &Rigidbody::mass).Unit("kg").Range(kMinBodyMass, kMaxBodyMass);
  s.Field("drag", &Rigidbody::drag).Range(0, 1);
  s.Field("angularDrag", &Rigidbody::angularDrag).Range(0, 1);
  s.Field("useGravity", &Rigidbody::useGravity);
  s.Field("isKinematic", &Rigidbody::isKinematic);
  s.Field("freezeRotation", &Rigidbody::freezeRotation);
  s.Field("constraints", &Rigidbody::constraints);
  s.Field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass);
  s.Field("centerOfMass", &Rigidbody::centerOfMass).Unit("metres").Range(-kMaxShapeSize, kMaxShapeSize);
  s.Field("neverSleep", &Rigidbody::neverSleep);
  s.Field("velocity", &Rigidbody::velocity).Unit("m/s");
  s.Field("angularVelocity", &Rigidbody::angularVelocity).Unit("rad/s");
  s.Op("WakeUp", &Rigidbody::WakeUp);
}

BodyDesc Rigidbody::MakeDesc() const {
  BodyDesc d;
  d.mass = mass;
  d.kinematic = isKinematic;
  d.useGravity = useGravity;
  d.automaticCenterOfMass = automaticCenterOfMass;
  // The offset is scaled axis by axis but not rotated: (0, 1, 0) under a uniform scale of 2 gives
  // (0, 2, 0).
  d.centerOfMass = centerOfMass * transform().lossyScale();
  d.linearDamping = drag;
  d.angularDamping = angularDrag;
  // A factor of 0 locks an axis and 1 leaves it free. With constraints = 10 (2 + 8) the linear
  // factor is (0, 1, 0), so only Y can move.
  d.linearFactor = Vec3((constraints & kFreezePositionX) ? 0 : 1, (constraints & kFreezePositionY) ? 0 : 1,
                        (constraints & kFreezePositionZ) ? 0 : 1);
  // freezeRotation wins over the single rotation flags, which are not looked at when it is set.
  if (freezeRotation)
    d.angularFactor = Vec3(0);
  else
    d.angularFactor = Vec3((constraints & kFreezeRotationX) ? 0 : 1, (constraints & kFreezeRotationY) ? 0 : 1,
                           (constraints & kFreezeRotationZ) ? 0 : 1);
  d.neverSleep = neverSleep;
  return d;
}

void Rigidbody::OnEnable() { world().System<PhysicsWorld>().Register(*this); }
void Rigidbody::OnDisable() {
  if (physics_) physics_->Unregister(*this);
}

Vec3 Rigidbody::GetVelocity() const { return handle_ ? physics_->scene().LinearVelocity(handle_) : velocity; }

void Rigidbody::SetVelocity(const Vec3& v) {
  velocity = v;
  if (!handle_) return;
  physics_->scene().SetLinearVelocity(handle_, v);
  // Reads the velocity back instead of keeping v, so the fields hold whatever the scene settled
  // on.
  syncedVelocity_ = velocity = physics_->scene().LinearVelocity(handle_);
}

Vec3 Rigidbody::GetAngularVelocity() const {
  return handle_ ? physics_->scene().AngularVelocity(handle_) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity = w;
  if (!handle_) return;
  physics_->scene().SetAngularVelocity(handle_, w);
  syncedAngular_ = angularVelocity = physics_->scene().AngularVelocity(handle_);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
  // Without a handle the spin is ignored and every point gets the body's linear velocity.
  return handle_ ? physics_->scene().PointVelocity(handle_, p) : velocity;
}

Vec3 Rigidbody::worldCenterOfMass() const {
  return handle_ ? physics_->scene().WorldCenterOfMass(handle_) : transform().position();
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
  if (!handle_) return;
  // Runs before the force because the read-back below overwrites the velocity field; an edit of
  // the field that had not reached the scene by then would be lost.
  physics_->FlushBody(*this);
  physics_->scene().AddForce(handle_, f, mode);
  // These two modes change the velocity at once, so it is read back here. For other modes the
  // fields are left as they are.
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
    syncedVelocity_ = velocity = physics_->scene().LinearVelocity(handle_);
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) {
  AddForce(transform().rotation() * f, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
  if (!handle_) return;
  physics_->FlushBody(*this);
  physics_->scene().AddForceAtPosition(handle_, f, p, mode);
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
    syncedVelocity_ = velocity = physics_->scene().LinearVelocity(handle_);
    syncedAngular_ = angularVelocity = physics_->scene().AngularVelocity(handle_);
  }
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
  if (!handle_) return;
  physics_->FlushBody(*this);
  physics_->scene().AddTorque(handle_, t, mode);
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
    syncedAngular_ = angularVelocity = physics_->scene().AngularVelocity(handle_);
}

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) {
  AddTorque(transform().rotation() * t, mode);
}

void Rigidbody::Teleport(const Vec3& position, const Quat& rotation) {
  transform().SetPositionAndRotation(position, rotation);
  velocity = angularVelocity = Vec3(0);
  if (!handle_) return;
  PhysicsScene& s = physics_->scene();
  s.SetBodyPose(handle_, position, rotation);
  s.SetLinearVelocity(handle_, Vec3(0));
  s.SetAngularVelocity(handle_, Vec3(0));
  syncedVelocity_ = syncedAngular_ = Vec3(0);
  // Taken after the transform was set above, so that the recorded version includes this move.
  writtenVersion_ = transform().version();
}

void Rigidbody::MovePosition(const Vec3& p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(const Quat& q) { transform().SetRotation(q); }

void Rigidbody::WakeUp() {
  if (handle_) physics_->scene().WakeUp(handle_);
}

bool Rigidbody::IsSleeping() const { return handle_ && physics_->scene().IsSleeping(handle_); }

}  // namespace kc
