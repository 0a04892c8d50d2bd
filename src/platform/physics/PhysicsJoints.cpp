// Hinges between two bodies (or a body and the world), their limits, and breaking when
// pulled harder than their force or torque allows.
#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSceneImpl.h"

namespace kc {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRadiansPerDegree = kPi / 180.0f;
// Bullet's own softness and bias at a hinge's limits.
constexpr float kLimitSoftness = 0.9f;
constexpr float kLimitBias = 0.3f;

// The frame whose Z is the hinge axis.
btMatrix3x3 AxisBasis(const Vec3& given) {
  btVector3 axis = ToBt(given);
  if (!(axis.length2() > 1e-12f) || !Finite(given)) axis = btVector3(1, 0, 0);
  axis.normalize();
  btVector3 p, q;
  btPlaneSpace1(axis, p, q);
  return btMatrix3x3(p.x(), q.x(), axis.x(), p.y(), q.y(), axis.y(), p.z(), q.z(), axis.z());
}

}  // namespace

JointHandle PhysicsScene::CreateHinge(const HingeDesc& desc, uint64_t user) {
  KC_ASSERT_MSG(!inStep_, "joints are made between steps");
  SceneBody* body = Find(desc.body);
  SceneBody* connected = Find(desc.connected);
  if (!body || desc.body == desc.connected) {
    if (warn) warn("physics: a hinge needs a body, and a different one to connect to");
    return {};
  }
  if (desc.connected && !connected) {
    if (warn) warn("physics: a hinge cannot connect to a body that is gone");
    return {};
  }
  SceneBody& a = *body;
  if (a.dirty) RebuildBody(a);
  if (connected && connected->dirty) RebuildBody(*connected);
  auto j = std::make_unique<SceneJoint>();
  j->desc = desc;
  j->body = body;
  j->connected = connected;
  j->user = user;
  j->seq = nextSeq_++;
  j->frameA = btTransform(AxisBasis(desc.axis), Finite(desc.anchor) ? ToBt(desc.anchor) : btVector3(0, 0, 0));
  btTransform world = a.origin() * j->frameA;
  j->frameB = connected ? connected->origin().inverse() * world : world;
  btTransform fa = a.comShift.inverse() * j->frameA;
  btRigidBody& other = connected ? *connected->rb : impl_->anchor;
  btTransform fb = connected ? connected->comShift.inverse() * j->frameB : j->frameB;
  j->constraint = std::make_unique<btHingeConstraint>(*a.rb, other, fa, fb, false);
  btHingeConstraint& h = *j->constraint;
  if (desc.useLimits) {
    float lo = std::clamp(desc.minAngle, -180.0f, 180.0f) * kRadiansPerDegree;
    float hi = std::clamp(desc.maxAngle, -180.0f, 180.0f) * kRadiansPerDegree;
    if (lo > hi) std::swap(lo, hi);
    // Bullet reads the last value as the bounce at the limits.
    h.setLimit(lo, hi, kLimitSoftness, kLimitBias, std::clamp(desc.bounciness, 0.0f, 1.0f));
  } else {
    h.setLimit(1.0f, -1.0f);  // low above high: free
  }
  h.setJointFeedback(&j->feedback);
  h.enableFeedback(true);
  impl_->world.addConstraint(&h, connected && !desc.enableCollision);
  a.joints.push_back(j.get());
  if (connected) {
    connected->joints.push_back(j.get());
    if (!desc.enableCollision) {
      a.noCollide.push_back(connected);
      connected->noCollide.push_back(&a);
      RefreshProxies(a);
      RefreshProxies(*connected);
    }
    connected->rb->activate(true);
  }
  a.rb->activate(true);
  SceneJoint* raw = j.get();
  raw->handle = joints_.Add(std::move(j));
  return raw->handle;
}

void PhysicsScene::DestroyJoint(JointHandle h) {
  KC_ASSERT_MSG(!inStep_, "joints are removed between steps");
  SceneJoint* j = Find(h);
  if (!j) return;
  RemoveJointConstraint(*j);
  joints_.Remove(h);
}

bool PhysicsScene::alive(JointHandle j) const { return Find(j) != nullptr; }

bool PhysicsScene::jointBroken(JointHandle h) const {
  SceneJoint* j = Find(h);
  return !j || j->broken || j->detached;
}

float PhysicsScene::HingeAngle(JointHandle h) const {
  SceneJoint* j = Find(h);
  if (!j || !j->constraint) return 0;
  return j->constraint->getHingeAngle() * 180.0f / kPi;
}

float PhysicsScene::JointForce(JointHandle h) const {
  SceneJoint* j = Find(h);
  return j ? j->lastForce : 0;
}

// The frames are kept in the bodies' origin spaces; Bullet wants them about the centres
// of mass, which move when a body is rebuilt.
void PhysicsScene::ApplyJointFrames(SceneJoint& j) {
  if (!j.constraint) return;
  KC_ASSERT(j.body);  // a joint with a constraint has its body
  btTransform fa = j.body->comShift.inverse() * j.frameA;
  btTransform fb = j.connected ? j.connected->comShift.inverse() * j.frameB : j.frameB;
  j.constraint->setFrames(fa, fb);
}

void PhysicsScene::RemoveJointConstraint(SceneJoint& j) {
  if (!j.constraint) return;
  impl_->world.removeConstraint(j.constraint.get());
  j.constraint.reset();
  auto unlink = [&](SceneBody* from, SceneBody* to) {
    if (!from) return;
    from->joints.erase(std::remove(from->joints.begin(), from->joints.end(), &j), from->joints.end());
    if (to && !j.desc.enableCollision) {
      auto it = std::find(from->noCollide.begin(), from->noCollide.end(), to);
      if (it != from->noCollide.end()) from->noCollide.erase(it);
    }
  };
  unlink(j.body, j.connected);
  unlink(j.connected, j.body);
  if (j.connected && !j.desc.enableCollision) {
    RefreshProxies(*j.body);
    RefreshProxies(*j.connected);
  }
  if (j.body) j.body->rb->activate(true);
  if (j.connected) j.connected->rb->activate(true);
}

// After the step: the force each joint carried, and those that gave way, in the order
// they were made.
void PhysicsScene::CheckJoints() {
  std::vector<SceneJoint*> order;
  for (SceneJoint* j : joints_)
    if (j->constraint) order.push_back(j);
  // Creation order is the stable one; the list itself is shuffled by removals.
  std::sort(order.begin(), order.end(),
            [](const SceneJoint* x, const SceneJoint* y) { return x->seq < y->seq; });
  for (SceneJoint* j : order) {
    float f = j->feedback.m_appliedForceBodyA.length();
    float t = j->feedback.m_appliedTorqueBodyA.length();
    j->lastForce = f;
    if (f > j->desc.breakForce || t > j->desc.breakTorque) {
      RemoveJointConstraint(*j);
      j->broken = true;
      PhysicsEvent e;
      e.type = PhysicsEvent::Type::JointBreak;
      e.a = j->user;
      e.force = f;
      events_.push_back(std::move(e));
    }
  }
}

}  // namespace kc
