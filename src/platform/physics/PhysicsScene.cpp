// The scene itself: its Bullet world, gravity and layers, actions, and the fixed step.
#include "platform/physics/PhysicsScene.h"

#include <algorithm>

#include "platform/physics/PhysicsSceneImpl.h"

namespace kc {

PhysicsScene::PhysicsScene() : impl_(std::make_unique<Impl>()) {
  InstallChildCallbacks();
  impl_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->world.setGravity(ToBt(gravity_));
  // Static colliders are refreshed by hand when they move.
  impl_->world.setForceUpdateAllAabbs(false);
  appliedLayersVersion_ = layers_.version();
}

PhysicsScene::~PhysicsScene() {
  auto& w = impl_->world;
  for (auto& [body, action] : actions_) w.removeAction(action);
  for (SceneJoint* j : joints_)
    if (j->constraint) w.removeConstraint(j->constraint.get());
  for (SceneCollider* c : colliders_)
    if (c->inWorld && c->object) w.removeCollisionObject(c->object.get());
  for (SceneBody* b : bodies_)
    if (b->inWorld) w.removeRigidBody(b->rb.get());
}

btDiscreteDynamicsWorld& PhysicsScene::native() { return impl_->world; }

btRigidBody* PhysicsScene::NativeBody(BodyHandle h) {
  SceneBody* b = Find(h);
  return b ? b->rb.get() : nullptr;
}

bool PhysicsScene::AttachAction(BodyHandle h, btActionInterface* action) {
  SceneBody* b = Find(h);
  if (!b || !action) return false;
  impl_->world.addAction(action);
  actions_.emplace_back(b, action);
  return true;
}

void PhysicsScene::DetachAction(btActionInterface* action) {
  auto it = std::find_if(actions_.begin(), actions_.end(), [&](const auto& p) { return p.second == action; });
  if (it == actions_.end()) return;  // its body went first and took it out
  impl_->world.removeAction(action);
  actions_.erase(it);
}

void PhysicsScene::SetGravity(const Vec3& g) {
  if (!Finite(g)) {
    if (warn) warn("physics: gravity must be finite; kept the old value");
    return;
  }
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (SceneBody* b : bodies_)
    if (!b->desc.kinematic) b->rb->activate(true);
}

void PhysicsScene::SetLayerCollision(int a, int b, bool collide) { layers_.Set(a, b, collide); }
void PhysicsScene::ResetLayers() { layers_.Reset(); }

// ---- stepping ---------------------------------------------------------------------------

void PhysicsScene::Flush() {
  for (SceneBody* b : bodies_)
    if (b->dirty) RebuildBody(*b);
  if (layers_.version() != appliedLayersVersion_) RefreshAllProxies();
}

// One step: changes applied, velocities noted for the collision reports, Bullet stepped
// once (the vehicles' actions cast their rays inside it), then the pairs and joints read.
void PhysicsScene::Step(float dt) {
  events_.clear();
  events_.swap(pendingExits_);
  Flush();
  for (SceneBody* b : bodies_) {
    btRigidBody& rb = *b->rb;
    b->preLin = rb.getLinearVelocity();
    b->preAng = rb.getAngularVelocity();
    b->preCom = rb.getCenterOfMassPosition();
    b->prePose = rb.getWorldTransform();
    PlaceTriggerFollowers(*b);
  }
  inStep_ = true;
  if (dt > 0 && std::isfinite(dt)) impl_->world.stepSimulation(dt, 0, dt);
  inStep_ = false;
  ++steps_;
  RestoreNonFinite();
  CollectPairs();
  CheckJoints();
}

// A body that left the numbers (NaN or infinity in its pose or velocity) goes back to
// where it was before the step, at rest; everything that reads it afterwards sees finite
// values. The state before the step is finite: every pose and velocity given from outside
// is checked, and every step ends here.
void PhysicsScene::RestoreNonFinite() {
  restored_.clear();
  for (SceneBody* b : bodies_) {
    btRigidBody& rb = *b->rb;
    const btTransform& t = rb.getWorldTransform();
    const btQuaternion q = t.getRotation();
    const bool finite = Finite(FromBt(t.getOrigin())) && std::isfinite(q.x()) && std::isfinite(q.y()) &&
                        std::isfinite(q.z()) && std::isfinite(q.w()) && Finite(FromBt(rb.getLinearVelocity())) &&
                        Finite(FromBt(rb.getAngularVelocity()));
    if (finite) continue;
    rb.setWorldTransform(b->prePose);
    rb.setInterpolationWorldTransform(b->prePose);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    if (b->inWorld) impl_->world.updateSingleAabb(&rb);
    PlaceTriggerFollowers(*b);
    restored_.push_back(b->handle);
  }
}

}  // namespace kc
