// A body moved by the physics step (or, kinematic, by its transform). Its colliders are
// those on its entity and below, down to the next Rigidbody. The pose written back after
// each step is its entity's world pose; moving the transform from code teleports it.
//
// `velocity` and `angularVelocity` mirror the simulation after every step; setting them
// (from code or the console) takes effect at the next step.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsScene.h"

namespace kc {

class PhysicsWorld;

class Rigidbody : public Component {
 public:
  static void Describe(Schema<Rigidbody>& s);

  // Flags of `constraints`.
  enum Constraint {
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
  };

  float mass = 1;             // kilograms
  float drag = 0;             // 0..1, fraction of speed lost per second
  float angularDrag = 0.05f;  // 0..1
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;
  int constraints = 0;
  bool automaticCenterOfMass = true;
  Vec3 centerOfMass{0, 0, 0};  // entity space, used when not automatic
  bool neverSleep = false;
  Vec3 velocity{0, 0, 0};         // metres per second, world
  Vec3 angularVelocity{0, 0, 0};  // radians per second, world

  // ---- motion ----
  Vec3 GetVelocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 GetAngularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;
  Vec3 worldCenterOfMass() const;
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
  // Puts the body (and its entity) there at once with no velocity left.
  void Teleport(const Vec3& position, const Quat& rotation);
  // Kinematic: where to be after the next step (pushing what is in the way).
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

  BodyHandle handle() const { return handle_; }

 private:
  friend class PhysicsWorld;
  BodyDesc MakeDesc() const;

  PhysicsWorld* physics_ = nullptr;
  BodyHandle handle_;
  BodyDesc applied_;
  Vec3 syncedVelocity_{0};
  Vec3 syncedAngular_{0};
  uint64_t writtenVersion_ = 0;
  bool warnedDesc_ = false;       // its settings were out of range (said once)
  bool warnedNonFinite_ = false;  // a step lost it (said once)
};

}  // namespace kc
