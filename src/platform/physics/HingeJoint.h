// Holds its entity's body to another (or to the world) about one axis, optionally
// between two angles, and breaks when pulled harder than breakForce: the entity's
// components then get OnJointBreak(force) and the joint removes itself. Adding one
// gives the entity a Rigidbody if it has none.
#pragma once

#include <cfloat>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"

namespace kc {

class PhysicsWorld;

struct JointLimits {
  float min = 0;  // degrees, -180..180
  float max = 0;
  float bounciness = 0;  // 0..1
  float bounceMinVelocity = 0.2f;
  float contactDistance = 0;
  static void Describe(Schema<JointLimits>& s);
  bool operator==(const JointLimits&) const = default;
};

class HingeJoint : public Component {
 public:
  static void Describe(Schema<HingeJoint>& s);

  Ref<Rigidbody> connectedBody;  // none: the world
  Vec3 anchor{0, 0, 0};          // entity space
  Vec3 axis{1, 0, 0};            // entity space
  bool useLimits = false;
  JointLimits limits;
  float breakForce = FLT_MAX;   // newtons
  float breakTorque = FLT_MAX;  // newton-metres
  bool enableCollision = false;
  float angle = 0;  // degrees, read after every step

  bool broken() const { return broken_; }
  // Force the joint carried in the last step, newtons.
  float currentForce() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  struct Built {
    BodyHandle body;
    BodyHandle connected;
    Vec3 anchor{0}, axis{0};
    bool useLimits = false;
    JointLimits limits;
    float breakForce = 0, breakTorque = 0;
    bool enableCollision = false;
    bool operator==(const Built&) const = default;
  };
  PhysicsWorld* physics_ = nullptr;
  JointHandle handle_;
  Built built_;
  bool broken_ = false;
};

}  // namespace kc
