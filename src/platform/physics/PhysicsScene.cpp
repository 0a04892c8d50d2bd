#include "platform/physics/PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

namespace kc {

namespace {

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform MakeTransform(const Vec3& p, const Quat& q) {
  return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A contact closer than this counts as touching (metres); triggers need a true overlap.
constexpr float kTouchDistance = 0.01f;
// A kinematic body moved further than this in one step is teleported, not swept.
constexpr float kKinematicJump = 5.0f;

}  // namespace

// What a Bullet collision object's user pointer names.
struct SceneObject {
  enum class Kind { Body, Solid, Trigger };
  Kind kind = Kind::Solid;
  SceneBody* owner = nullptr;         // Body: itself; Trigger: its body or null
  SceneCollider* collider = nullptr;  // Solid, Trigger
  uint32_t layerBits = 0;             // layers of its colliders
  uint32_t collideMask = 0;           // layers they collide with
  bool dynamic = false;               // owner moves by forces
};

struct SceneCollider {
  PhysicsScene* scene = nullptr;
  ColliderDesc desc;
  uint64_t user = 0;
  uint64_t seq = 0;
  size_t index = 0;
  SceneBody* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;  // null: bad data, touches nothing
  btTransform shapeOffset = btTransform::getIdentity();
  btVector3 localCenter{0, 0, 0};  // of the shape's bounds, in collider space
  float volume = 0;
  bool builtConvex = false;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::vector<float> heights;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  // Static solids and all triggers have their own object; solids on a body are children
  // of its compound.
  std::unique_ptr<btCollisionObject> object;
  SceneObject obj;
  int childIndex = -1;
  bool inWorld = false;
};

struct SceneBody {
  BodyDesc desc;
  uint64_t user = 0;
  uint64_t serial = 0;
  size_t index = 0;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCompoundShape> compound;
  btTransform comShift = btTransform::getIdentity();
  SceneObject obj;
  std::vector<SceneCollider*> solids;
  std::vector<SceneCollider*> triggers;
  std::vector<SceneCollider*> children;  // by compound child index
  std::vector<SceneJoint*> joints;       // with a live constraint
  std::vector<SceneBody*> noCollide;     // jointed bodies it must not touch
  bool dirty = true;
  bool inWorld = false;
  bool inWorldBefore = false;
  btVector3 preLin{0, 0, 0}, preAng{0, 0, 0}, preCom{0, 0, 0};
};

struct SceneJoint {
  HingeDesc desc;
  uint64_t user = 0;
  uint64_t seq = 0;
  size_t index = 0;
  std::unique_ptr<btHingeConstraint> constraint;
  btJointFeedback feedback;
  btTransform frameA;  // in A's origin space
  btTransform frameB;  // in B's origin space, or the world's
  bool broken = false;
  bool detached = false;
  float lastForce = 0;
};

namespace {

bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* c0 = static_cast<const SceneCollider*>(s0->getUserPointer());
  auto* c1 = static_cast<const SceneCollider*>(s1->getUserPointer());
  if (!c0 || !c1 || c0->scene != c1->scene) return true;
  return c0->scene->layers().Collides(c0->desc.layer, c1->desc.layer);
}

// Bullet reads these two function pointers for the children of compound shapes. They
// are set once and never change; the state they consult hangs off each shape.
void InstallChildCallbacks() {
  static std::once_flag once;
  std::call_once(once, [] {
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  });
}

bool PairAllowed(const SceneObject& a, const SceneObject& b) {
  if (!(a.collideMask & b.layerBits) || !(b.collideMask & a.layerBits)) return false;
  if (!a.owner && !b.owner) return false;
  if (a.owner && a.owner == b.owner) return false;
  bool trigger = a.kind == SceneObject::Kind::Trigger || b.kind == SceneObject::Kind::Trigger;
  if (!trigger && !a.dynamic && !b.dynamic) return false;
  if (a.owner && b.owner) {
    const auto& nc = a.owner->noCollide;
    if (std::find(nc.begin(), nc.end(), b.owner) != nc.end()) return false;
  }
  return true;
}

struct OverlapFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* s0 = static_cast<const SceneObject*>(o0->getUserPointer());
    auto* s1 = static_cast<const SceneObject*>(o1->getUserPointer());
    if (!s0 || !s1) return false;
    return PairAllowed(*s0, *s1);
  }
};

SceneCollider* ColliderOf(const SceneObject& o, int index) {
  if (o.kind != SceneObject::Kind::Body) return o.collider;
  const auto& kids = o.owner->children;
  if (index >= 0 && static_cast<size_t>(index) < kids.size()) return kids[index];
  // A concave child reports a triangle index instead; take the first.
  return kids.empty() ? nullptr : kids[0];
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
  uint32_t mask = 0xffffffffu;
  bool triggers = false;
  const SceneBody* ignore = nullptr;
  SceneCollider* hitCollider = nullptr;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* so = static_cast<const SceneObject*>(o->getUserPointer());
    if (!so) return false;
    if (ignore && so->owner == ignore) return false;
    if (so->kind == SceneObject::Kind::Trigger && !triggers) return false;
    return (so->layerBits & mask) != 0;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    auto* so = static_cast<const SceneObject*>(r.m_collisionObject->getUserPointer());
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    SceneCollider* c = so ? ColliderOf(*so, index) : nullptr;
    if (!c || !((1u << c->desc.layer) & mask)) return m_closestHitFraction;
    hitCollider = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

float ShapeVolume(const ShapeDesc& s, const btCollisionShape& shape) {
  constexpr float kPi = 3.14159265f;
  switch (s.type) {
    case ShapeType::Box:
      return 8.0f * std::abs(s.halfExtents.x * s.halfExtents.y * s.halfExtents.z);
    case ShapeType::Sphere:
      return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    case ShapeType::Capsule: {
      float r = s.radius, cyl = std::max(0.0f, s.height - 2 * r);
      return kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
    }
    default: {
      btVector3 mn, mx;
      shape.getAabb(btTransform::getIdentity(), mn, mx);
      btVector3 d = mx - mn;
      return std::max(0.0f, d.x() * d.y() * d.z());
    }
  }
}

}  // namespace

struct PhysicsScene::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  OverlapFilter filter;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // What hinges to the world hold on to: one per scene, never in the world itself
  // (Bullet's own shared fixed body would be touched by every World at once).
  btEmptyShape anchorShape;
  btRigidBody anchor{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &anchorShape)};
};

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
  for (auto& j : joints_)
    if (j->constraint) w.removeConstraint(j->constraint.get());
  for (auto& c : colliders_)
    if (c->inWorld && c->object) w.removeCollisionObject(c->object.get());
  for (auto& b : bodies_)
    if (b->inWorld) w.removeRigidBody(b->rb.get());
}

btDiscreteDynamicsWorld& PhysicsScene::native() { return impl_->world; }
btRigidBody* PhysicsScene::NativeBody(SceneBody* b) { return b ? b->rb.get() : nullptr; }
uint64_t PhysicsScene::bodySerial(const SceneBody* b) const { return b ? b->serial : 0; }

void PhysicsScene::AttachAction(SceneBody* b, btActionInterface* action) {
  if (!b || !action) return;
  impl_->world.addAction(action);
  actions_.emplace_back(b, action);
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
  for (auto& b : bodies_)
    if (!b->desc.kinematic) b->rb->activate(true);
}

void PhysicsScene::SetLayerCollision(int a, int b, bool collide) { layers_.Set(a, b, collide); }
void PhysicsScene::ResetLayers() { layers_.Reset(); }

// ---- bodies -----------------------------------------------------------------------------

SceneBody* PhysicsScene::CreateBody(const BodyDesc& desc, const Vec3& position, const Quat& rotation,
                                    uint64_t user) {
  auto b = std::make_unique<SceneBody>();
  b->desc = desc;
  b->user = user;
  b->serial = nextSeq_++;
  b->index = bodies_.size();
  b->compound = std::make_unique<btCompoundShape>(true, 0);
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->compound.get(), btVector3(1, 1, 1));
  b->rb = std::make_unique<btRigidBody>(info);
  b->rb->setUserPointer(&b->obj);
  b->obj.kind = SceneObject::Kind::Body;
  b->obj.owner = b.get();
  b->rb->setWorldTransform(MakeTransform(Finite(position) ? position : Vec3(0), rotation));
  SceneBody* raw = b.get();
  bodies_.push_back(std::move(b));
  RebuildBody(*raw);
  return raw;
}

void PhysicsScene::DestroyBody(SceneBody* b) {
  if (!b) return;
  for (auto it = actions_.begin(); it != actions_.end();) {
    if (it->first == b) {
      impl_->world.removeAction(it->second);
      it = actions_.erase(it);
    } else {
      ++it;
    }
  }
  for (SceneJoint* j : std::vector<SceneJoint*>(b->joints)) {
    RemoveJointConstraint(*j);
    j->detached = true;
  }
  btTransform origin = b->rb->getWorldTransform() * b->comShift.inverse();
  std::vector<SceneCollider*> all = b->solids;
  all.insert(all.end(), b->triggers.begin(), b->triggers.end());
  for (SceneCollider* c : all) {
    btTransform world = origin * MakeTransform(c->desc.position, c->desc.rotation);
    SetColliderBody(c, nullptr, FromBt(world.getOrigin()), FromBt(world.getRotation()));
  }
  for (auto& other : bodies_) {
    auto& nc = other->noCollide;
    nc.erase(std::remove(nc.begin(), nc.end(), b), nc.end());
  }
  if (b->inWorld) impl_->world.removeRigidBody(b->rb.get());
  size_t i = b->index;
  std::swap(bodies_[i], bodies_.back());
  bodies_[i]->index = i;
  bodies_.pop_back();
}

void PhysicsScene::SetBodyDesc(SceneBody* b, const BodyDesc& desc) {
  if (!b) return;
  const BodyDesc& o = b->desc;
  bool structural = o.kinematic != desc.kinematic || o.mass != desc.mass ||
                    o.automaticCenterOfMass != desc.automaticCenterOfMass ||
                    o.centerOfMass != desc.centerOfMass;
  b->desc = desc;
  if (structural) {
    b->dirty = true;
    return;
  }
  btRigidBody& rb = *b->rb;
  rb.setDamping(std::clamp(desc.linearDamping, 0.0f, 1.0f), std::clamp(desc.angularDamping, 0.0f, 1.0f));
  rb.setLinearFactor(ToBt(desc.linearFactor));
  rb.setAngularFactor(ToBt(desc.angularFactor));
  if (desc.useGravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(ToBt(gravity_));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  if (!desc.kinematic) {
    if (desc.neverSleep)
      rb.forceActivationState(DISABLE_DEACTIVATION);
    else if (rb.getActivationState() == DISABLE_DEACTIVATION)
      rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
  }
}

const BodyDesc& PhysicsScene::bodyDesc(const SceneBody* b) const { return b->desc; }
uint64_t PhysicsScene::bodyUser(const SceneBody* b) const { return b ? b->user : 0; }

void PhysicsScene::RebuildBody(SceneBody& b) {
  btDiscreteDynamicsWorld& w = impl_->world;
  btRigidBody& rb = *b.rb;
  btTransform origin = rb.getWorldTransform() * b.comShift.inverse();
  btVector3 lin = rb.getLinearVelocity(), ang = rb.getAngularVelocity();
  if (b.inWorld) {
    w.removeRigidBody(&rb);
    b.inWorld = false;
  }
  const BodyDesc& d = b.desc;
  bool dynamic = !d.kinematic;
  // A body let go by its animation starts at rest, not with the speed it was moved at.
  if (dynamic && !b.obj.dynamic && b.inWorldBefore) lin = ang = btVector3(0, 0, 0);
  b.inWorldBefore = true;
  for (SceneCollider* c : b.solids)
    if (c->desc.shape.type == ShapeType::Mesh && c->builtConvex != (c->desc.shape.convex || dynamic))
      RebuildColliderShape(*c);

  // Centre of mass: volume-weighted centre of the solid shapes, or as given.
  btVector3 com(0, 0, 0);
  if (d.automaticCenterOfMass) {
    float total = 0;
    for (SceneCollider* c : b.solids) {
      if (!c->shape) continue;
      btVector3 centre =
          MakeTransform(c->desc.position, c->desc.rotation) * (c->shapeOffset * c->localCenter);
      com += centre * c->volume;
      total += c->volume;
    }
    com = total > 0 ? com / total : btVector3(0, 0, 0);
  } else if (Finite(d.centerOfMass)) {
    com = ToBt(d.centerOfMass);
  }
  b.comShift = btTransform(btQuaternion::getIdentity(), com);

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  b.children.clear();
  btTransform inv = b.comShift.inverse();
  for (SceneCollider* c : b.solids) {
    c->childIndex = -1;
    if (!c->shape) continue;
    compound->addChildShape(inv * MakeTransform(c->desc.position, c->desc.rotation) * c->shapeOffset,
                            c->shape.get());
    c->childIndex = static_cast<int>(b.children.size());
    b.children.push_back(c);
  }

  // Mass and inertia: children share the mass by volume; parallel axes about the centre.
  float mass = dynamic ? std::max(std::isfinite(d.mass) ? d.mass : 1.0f, 1e-4f) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (dynamic) {
    float total = 0;
    for (SceneCollider* c : b.children) total += c->volume;
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      SceneCollider* c = b.children[i];
      float mi = total > 0 ? mass * c->volume / total : mass / b.children.size();
      btVector3 li(0, 0, 0);
      c->shape->calculateLocalInertia(mi, li);
      const btTransform& t = compound->getChildTransform(i);
      btMatrix3x3 diag(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
      btMatrix3x3 rot = t.getBasis() * diag * t.getBasis().transpose();
      btVector3 p = t.getOrigin();
      btScalar p2 = p.length2();
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) tensor[r][k] += rot[r][k] + mi * ((r == k ? p2 : 0) - p[r] * p[k]);
    }
    if (b.children.empty())
      inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    else
      inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
    inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
  }

  rb.setCollisionShape(compound.get());
  b.compound = std::move(compound);
  rb.setMassProps(mass, inertia);
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  rb.updateInertiaTensor();
  rb.setDamping(std::clamp(d.linearDamping, 0.0f, 1.0f), std::clamp(d.angularDamping, 0.0f, 1.0f));
  rb.setLinearFactor(ToBt(d.linearFactor));
  rb.setAngularFactor(ToBt(d.angularFactor));
  rb.setSleepingThresholds(0.1f, 0.1f);
  if (!b.children.empty()) {
    const ColliderDesc& first = b.children[0]->desc;
    rb.setFriction(std::sqrt(std::max(0.0f, first.friction)));
    rb.setRestitution(std::sqrt(std::clamp(first.restitution, 0.0f, 1.0f)));
  }
  btTransform pose = origin * b.comShift;
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  if (dynamic) {
    rb.setLinearVelocity(lin);
    rb.setAngularVelocity(ang);
  } else {
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
  }
  rb.setInterpolationLinearVelocity(rb.getLinearVelocity());
  rb.setInterpolationAngularVelocity(rb.getAngularVelocity());
  b.obj.dynamic = dynamic;
  UpdateFilterData(b);
  w.addRigidBody(&rb, 1, -1);
  // addRigidBody sets gravity from the world; honour the body's own switch after it.
  if (d.useGravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(ToBt(gravity_));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
  if (!dynamic || d.neverSleep)
    rb.forceActivationState(DISABLE_DEACTIVATION);
  else
    rb.forceActivationState(ACTIVE_TAG);
  rb.setDeactivationTime(0);
  b.inWorld = true;
  b.dirty = false;
  for (SceneJoint* j : b.joints) ApplyJointFrames(*j);
  for (SceneCollider* c : b.triggers) {
    c->obj.dynamic = dynamic;
    c->obj.owner = &b;
  }
  PlaceTriggerFollowers(b);
}

void PhysicsScene::UpdateFilterData(SceneBody& b) {
  b.obj.layerBits = 0;
  b.obj.collideMask = 0;
  for (SceneCollider* c : b.children) {
    b.obj.layerBits |= 1u << c->desc.layer;
    b.obj.collideMask |= layers_.MaskOf(c->desc.layer);
  }
}

void PhysicsScene::RefreshProxies(SceneBody& b) {
  btDiscreteDynamicsWorld& w = impl_->world;
  if (b.inWorld) w.refreshBroadphaseProxy(b.rb.get());
  for (SceneCollider* c : b.triggers)
    if (c->inWorld) w.refreshBroadphaseProxy(c->object.get());
  if (!b.desc.kinematic) b.rb->activate(true);
}

void PhysicsScene::RefreshAllProxies() {
  for (auto& c : colliders_) {
    c->obj.layerBits = 1u << c->desc.layer;
    c->obj.collideMask = layers_.MaskOf(c->desc.layer);
  }
  for (auto& b : bodies_) {
    UpdateFilterData(*b);
    RefreshProxies(*b);
  }
  for (auto& c : colliders_)
    if (c->inWorld && !c->body) impl_->world.refreshBroadphaseProxy(c->object.get());
  appliedLayersVersion_ = layers_.version();
}

void PhysicsScene::PlaceTriggerFollowers(SceneBody& b) {
  if (b.triggers.empty()) return;
  btTransform origin = b.rb->getWorldTransform() * b.comShift.inverse();
  for (SceneCollider* c : b.triggers) {
    if (!c->object) continue;
    c->object->setWorldTransform(origin * MakeTransform(c->desc.position, c->desc.rotation) * c->shapeOffset);
    if (c->inWorld) impl_->world.updateSingleAabb(c->object.get());
  }
}

void PhysicsScene::SetBodyPose(SceneBody* b, const Vec3& position, const Quat& rotation) {
  if (!b || !Finite(position)) return;
  btTransform pose = MakeTransform(position, rotation) * b->comShift;
  btRigidBody& rb = *b->rb;
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  if (!b->desc.kinematic) rb.activate(true);
  if (b->inWorld) impl_->world.updateSingleAabb(&rb);
  PlaceTriggerFollowers(*b);
}

void PhysicsScene::MoveKinematic(SceneBody* b, const Vec3& position, const Quat& rotation) {
  if (!b || !Finite(position)) return;
  if (!b->desc.kinematic) return SetBodyPose(b, position, rotation);
  btTransform pose = MakeTransform(position, rotation) * b->comShift;
  btRigidBody& rb = *b->rb;
  if ((pose.getOrigin() - rb.getInterpolationWorldTransform().getOrigin()).length() > kKinematicJump)
    rb.setInterpolationWorldTransform(pose);
  rb.setWorldTransform(pose);
  if (b->inWorld) impl_->world.updateSingleAabb(&rb);
  PlaceTriggerFollowers(*b);
}

void PhysicsScene::GetBodyPose(const SceneBody* b, Vec3& position, Quat& rotation) const {
  btTransform origin = b->rb->getWorldTransform() * b->comShift.inverse();
  position = FromBt(origin.getOrigin());
  rotation = FromBt(origin.getRotation());
}

Vec3 PhysicsScene::LinearVelocity(const SceneBody* b) const { return FromBt(b->rb->getLinearVelocity()); }
Vec3 PhysicsScene::AngularVelocity(const SceneBody* b) const { return FromBt(b->rb->getAngularVelocity()); }

void PhysicsScene::SetLinearVelocity(SceneBody* b, const Vec3& v) {
  if (!b || b->desc.kinematic || !Finite(v)) return;
  b->rb->setLinearVelocity(ToBt(v));
  b->rb->activate(true);
}

void PhysicsScene::SetAngularVelocity(SceneBody* b, const Vec3& w) {
  if (!b || b->desc.kinematic || !Finite(w)) return;
  b->rb->setAngularVelocity(ToBt(w));
  b->rb->activate(true);
}

Vec3 PhysicsScene::PointVelocity(const SceneBody* b, const Vec3& worldPoint) const {
  const btRigidBody& rb = *b->rb;
  return FromBt(rb.getVelocityInLocalPoint(ToBt(worldPoint) - rb.getCenterOfMassPosition()));
}

Vec3 PhysicsScene::WorldCenterOfMass(const SceneBody* b) const {
  return FromBt(b->rb->getCenterOfMassPosition());
}
Vec3 PhysicsScene::LocalCenterOfMass(const SceneBody* b) const { return FromBt(b->comShift.getOrigin()); }

float PhysicsScene::Mass(const SceneBody* b) const {
  float inv = b->rb->getInvMass();
  return inv > 0 ? 1.0f / inv : 0.0f;
}

void PhysicsScene::AddForce(SceneBody* b, const Vec3& f, ForceMode mode) {
  if (!b || b->desc.kinematic || !Finite(f)) return;
  btRigidBody& rb = *b->rb;
  btVector3 v = ToBt(f);
  float mass = Mass(b);
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(v);
      break;
    case ForceMode::Acceleration:
      rb.applyCentralForce(v * mass);
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(v);
      break;
    case ForceMode::VelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + v * rb.getLinearFactor());
      break;
  }
  rb.activate(true);
}

void PhysicsScene::AddForceAtPosition(SceneBody* b, const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
  if (!b || b->desc.kinematic || !Finite(f) || !Finite(worldPoint)) return;
  btRigidBody& rb = *b->rb;
  btVector3 rel = ToBt(worldPoint) - rb.getCenterOfMassPosition();
  btVector3 v = ToBt(f);
  float mass = Mass(b);
  switch (mode) {
    case ForceMode::Force:
      rb.applyForce(v, rel);
      break;
    case ForceMode::Acceleration:
      rb.applyForce(v * mass, rel);
      break;
    case ForceMode::Impulse:
      rb.applyImpulse(v, rel);
      break;
    case ForceMode::VelocityChange:
      rb.applyImpulse(v * mass, rel);
      break;
  }
  rb.activate(true);
}

void PhysicsScene::AddTorque(SceneBody* b, const Vec3& t, ForceMode mode) {
  if (!b || b->desc.kinematic || !Finite(t)) return;
  btRigidBody& rb = *b->rb;
  btVector3 v = ToBt(t);
  switch (mode) {
    case ForceMode::Force:
      rb.applyTorque(v);
      break;
    case ForceMode::Impulse:
      rb.applyTorqueImpulse(v);
      break;
    // Per unit of inertia: the change does not depend on the body's inertia.
    case ForceMode::Acceleration: {
      btVector3 inv = rb.getInvInertiaDiagLocal();
      btVector3 local = v * rb.getWorldTransform().getBasis();
      btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                       inv.z() > 0 ? local.z() / inv.z() : 0);
      rb.applyTorque(rb.getWorldTransform().getBasis() * scaled);
      break;
    }
    case ForceMode::VelocityChange:
      rb.setAngularVelocity(rb.getAngularVelocity() + v * rb.getAngularFactor());
      break;
  }
  rb.activate(true);
}

void PhysicsScene::WakeUp(SceneBody* b) {
  if (b) b->rb->activate(true);
}

bool PhysicsScene::IsSleeping(const SceneBody* b) const {
  return b->rb->getActivationState() == ISLAND_SLEEPING;
}

uint32_t PhysicsScene::BodyCollisionMask(const SceneBody* b) const { return b ? b->obj.collideMask : 0; }

// ---- colliders --------------------------------------------------------------------------

void PhysicsScene::RebuildColliderShape(SceneCollider& c) {
  c.shape.reset();
  c.meshArray.reset();
  c.meshVertices.clear();
  c.meshIndices.clear();
  c.heights.clear();
  c.shapeOffset = btTransform::getIdentity();
  c.localCenter = btVector3(0, 0, 0);
  c.volume = 0;
  c.builtConvex = false;
  const ShapeDesc& s = c.desc.shape;
  bool moving = c.body && !c.body->desc.kinematic;
  auto bad = [&](const std::string& why) {
    if (warn) warn("physics: " + why + "; the collider touches nothing");
  };
  switch (s.type) {
    case ShapeType::Box: {
      Vec3 h = glm::max(glm::abs(s.halfExtents), Vec3(1e-4f));
      if (!Finite(h)) return bad("box size is not finite");
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
      c.shape = std::move(box);
      break;
    }
    case ShapeType::Sphere: {
      float r = std::max(std::abs(s.radius), 1e-4f);
      if (!std::isfinite(r)) return bad("sphere radius is not finite");
      c.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ShapeType::Capsule: {
      float r = std::max(std::abs(s.radius), 1e-4f);
      float cyl = std::max(0.0f, std::abs(s.height) - 2 * r);
      if (!std::isfinite(r) || !std::isfinite(cyl)) return bad("capsule size is not finite");
      if (s.axis == 0)
        c.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (s.axis == 2)
        c.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else
        c.shape = std::make_unique<btCapsuleShape>(r, cyl);
      break;
    }
    case ShapeType::Mesh: {
      const MeshShapeData* m = s.mesh.get();
      if (!m || m->vertices.empty() || m->indices.empty()) return bad("mesh has no triangles");
      if (m->indices.size() % 3 != 0) return bad("mesh index count is not a multiple of 3");
      for (int i : m->indices)
        if (i < 0 || static_cast<size_t>(i) >= m->vertices.size()) return bad("mesh index out of range");
      for (const Vec3& v : m->vertices)
        if (!Finite(v)) return bad("mesh vertex is not finite");
      if (s.convex || moving) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : m->vertices) hull->addPoint(ToBt(v), false);
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        c.shape = std::move(hull);
        c.builtConvex = true;
      } else {
        c.meshVertices.reserve(m->vertices.size() * 3);
        for (const Vec3& v : m->vertices) c.meshVertices.insert(c.meshVertices.end(), {v.x, v.y, v.z});
        c.meshIndices = m->indices;
        btIndexedMesh im;
        im.m_numTriangles = static_cast<int>(c.meshIndices.size() / 3);
        im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(c.meshIndices.data());
        im.m_triangleIndexStride = 3 * sizeof(int);
        im.m_numVertices = static_cast<int>(m->vertices.size());
        im.m_vertexBase = reinterpret_cast<const unsigned char*>(c.meshVertices.data());
        im.m_vertexStride = 3 * sizeof(btScalar);
        c.meshArray = std::make_unique<btTriangleIndexVertexArray>();
        c.meshArray->addIndexedMesh(im, PHY_INTEGER);
        c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true, true);
      }
      break;
    }
    case ShapeType::HeightField: {
      const HeightFieldData* h = s.heightField.get();
      if (moving) return bad("a height field cannot be on a moving body");
      if (!h || h->samplesX < 2 || h->samplesZ < 2) return bad("height field needs at least 2 x 2 samples");
      if (h->heights.size() != static_cast<size_t>(h->samplesX) * h->samplesZ)
        return bad("height field has " + std::to_string(h->heights.size()) + " heights, expected " +
                   std::to_string(h->samplesX * h->samplesZ));
      if (!(h->spacing.x > 0) || !(h->spacing.y > 0) || !std::isfinite(h->spacing.x) ||
          !std::isfinite(h->spacing.y))
        return bad("height field spacing must be positive");
      float lo = h->heights[0], hi = h->heights[0];
      for (float v : h->heights) {
        if (!std::isfinite(v)) return bad("height field height is not finite");
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
      c.heights = h->heights;
      auto hf = std::make_unique<btHeightfieldTerrainShape>(h->samplesX, h->samplesZ, c.heights.data(), lo,
                                                            hi, 1, false);
      hf->setLocalScaling(btVector3(h->spacing.x, 1, h->spacing.y));
      // Bullet centres the field on its bounds; ours starts at the origin.
      c.shapeOffset.setOrigin(btVector3(0.5f * (h->samplesX - 1) * h->spacing.x, 0.5f * (lo + hi),
                                        0.5f * (h->samplesZ - 1) * h->spacing.y));
      c.shape = std::move(hf);
      break;
    }
  }
  if (!c.shape) return;
  c.shape->setUserPointer(&c);
  btVector3 mn, mx;
  c.shape->getAabb(btTransform::getIdentity(), mn, mx);
  c.localCenter = 0.5f * (mn + mx);
  if (s.type == ShapeType::Box || s.type == ShapeType::Sphere || s.type == ShapeType::Capsule)
    c.localCenter = btVector3(0, 0, 0);
  c.volume = ShapeVolume(s, *c.shape);
}

void PhysicsScene::AddColliderObject(SceneCollider& c) {
  btDiscreteDynamicsWorld& w = impl_->world;
  if (!c.shape) return;
  if (!c.object) c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.shape.get());
  o.setUserPointer(&c.obj);
  int flags = 0;
  if (c.desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o.setCollisionFlags(flags);
  o.setFriction(std::sqrt(std::max(0.0f, c.desc.friction)));
  o.setRestitution(std::sqrt(std::clamp(c.desc.restitution, 0.0f, 1.0f)));
  if (c.body) {
    btTransform origin = c.body->rb->getWorldTransform() * c.body->comShift.inverse();
    o.setWorldTransform(origin * MakeTransform(c.desc.position, c.desc.rotation) * c.shapeOffset);
  } else {
    o.setWorldTransform(MakeTransform(c.desc.position, c.desc.rotation) * c.shapeOffset);
  }
  // Triggers stay awake so that a body resting inside keeps reporting; static solids
  // sleep so that resting bodies cost nothing.
  o.forceActivationState(c.desc.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  w.addCollisionObject(&o, 1, -1);
  w.updateSingleAabb(&o);
  c.inWorld = true;
}

void PhysicsScene::RemoveColliderObject(SceneCollider& c) {
  if (c.inWorld && c.object) impl_->world.removeCollisionObject(c.object.get());
  c.inWorld = false;
}

void PhysicsScene::AttachCollider(SceneCollider& c) {
  c.obj = SceneObject{};
  c.obj.collider = &c;
  c.obj.layerBits = 1u << c.desc.layer;
  c.obj.collideMask = layers_.MaskOf(c.desc.layer);
  c.obj.kind = c.desc.trigger ? SceneObject::Kind::Trigger : SceneObject::Kind::Solid;
  c.obj.owner = c.body;
  c.obj.dynamic = c.body && !c.body->desc.kinematic;
  if (c.body && !c.desc.trigger) {
    c.body->solids.push_back(&c);
    c.body->dirty = true;
    return;
  }
  if (c.body) c.body->triggers.push_back(&c);
  AddColliderObject(c);
}

void PhysicsScene::DetachCollider(SceneCollider& c) {
  RemoveColliderObject(c);
  if (c.body) {
    auto& list = c.desc.trigger ? c.body->triggers : c.body->solids;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    if (!c.desc.trigger) {
      c.body->dirty = true;
      // Until the rebuild the compound still holds the shape; keep the mapping sane.
      auto& kids = c.body->children;
      std::replace(kids.begin(), kids.end(), &c, static_cast<SceneCollider*>(nullptr));
    }
  }
  c.childIndex = -1;
}

SceneCollider* PhysicsScene::CreateCollider(const ColliderDesc& desc, SceneBody* body, uint64_t user) {
  auto c = std::make_unique<SceneCollider>();
  c->scene = this;
  c->desc = desc;
  c->desc.layer = std::clamp(desc.layer, 0, CollisionMatrix::kLayers - 1);
  c->user = user;
  c->seq = nextSeq_++;
  c->index = colliders_.size();
  c->body = body;
  if (!Finite(c->desc.position)) c->desc.position = Vec3(0);
  SceneCollider* raw = c.get();
  colliders_.push_back(std::move(c));
  RebuildColliderShape(*raw);
  AttachCollider(*raw);
  return raw;
}

void PhysicsScene::DropPairsOf(SceneCollider* c, bool reportExit) {
  auto it = std::remove_if(triggerPairs_.begin(), triggerPairs_.end(), [&](const PairKey& k) {
    if (k.a != c && k.b != c) return false;
    if (reportExit) {
      PhysicsEvent e;
      e.type = PhysicsEvent::Type::TriggerExit;
      e.a = k.a->user;
      e.b = k.b->user;
      pendingExits_.push_back(std::move(e));
    }
    return true;
  });
  triggerPairs_.erase(it, triggerPairs_.end());
  contactPairs_.erase(std::remove_if(contactPairs_.begin(), contactPairs_.end(),
                                     [&](const PairKey& k) { return k.a == c || k.b == c; }),
                      contactPairs_.end());
}

void PhysicsScene::DestroyCollider(SceneCollider* c) {
  if (!c) return;
  DropPairsOf(c, true);
  DetachCollider(*c);
  // A body's compound may still point at the shape until its rebuild: do it now.
  if (c->body && c->body->dirty) RebuildBody(*c->body);
  size_t i = c->index;
  std::swap(colliders_[i], colliders_.back());
  colliders_[i]->index = i;
  colliders_.pop_back();
}

void PhysicsScene::SetColliderDesc(SceneCollider* c, const ColliderDesc& desc) {
  if (!c) return;
  SceneBody* body = c->body;
  DetachCollider(*c);
  if (body && body->dirty) RebuildBody(*body);  // drop the old shape from the compound first
  c->desc = desc;
  c->desc.layer = std::clamp(desc.layer, 0, CollisionMatrix::kLayers - 1);
  if (!Finite(c->desc.position)) c->desc.position = Vec3(0);
  RebuildColliderShape(*c);
  AttachCollider(*c);
}

const ColliderDesc& PhysicsScene::colliderDesc(const SceneCollider* c) const { return c->desc; }
SceneBody* PhysicsScene::colliderBody(const SceneCollider* c) const { return c->body; }
bool PhysicsScene::colliderValid(const SceneCollider* c) const { return c && c->shape != nullptr; }

void PhysicsScene::SetColliderBody(SceneCollider* c, SceneBody* body, const Vec3& position,
                                   const Quat& rotation) {
  if (!c) return;
  SceneBody* old = c->body;
  DetachCollider(*c);
  if (old && old->dirty) RebuildBody(*old);
  c->body = body;
  if (Finite(position)) c->desc.position = position;
  c->desc.rotation = rotation;
  bool wasMesh = c->desc.shape.type == ShapeType::Mesh || c->desc.shape.type == ShapeType::HeightField;
  if (wasMesh) RebuildColliderShape(*c);
  AttachCollider(*c);
}

void PhysicsScene::SetColliderPose(SceneCollider* c, const Vec3& position, const Quat& rotation) {
  if (!c || !Finite(position)) return;
  c->desc.position = position;
  c->desc.rotation = rotation;
  if (!c->body) {
    if (c->object) {
      c->object->setWorldTransform(MakeTransform(position, rotation) * c->shapeOffset);
      if (c->inWorld) impl_->world.updateSingleAabb(c->object.get());
    }
    return;
  }
  if (c->desc.trigger) {
    PlaceTriggerFollowers(*c->body);
    return;
  }
  SceneBody& b = *c->body;
  if (b.dirty || c->childIndex < 0) return;
  // Moving a child moves the centre of mass too; only a rebuild gets that right.
  if (b.desc.automaticCenterOfMass) {
    b.dirty = true;
    return;
  }
  b.compound->updateChildTransform(c->childIndex,
                                   b.comShift.inverse() * MakeTransform(position, rotation) * c->shapeOffset);
}

void PhysicsScene::SetColliderLayer(SceneCollider* c, int layer) {
  if (!c) return;
  layer = std::clamp(layer, 0, CollisionMatrix::kLayers - 1);
  if (c->desc.layer == layer) return;
  c->desc.layer = layer;
  c->obj.layerBits = 1u << layer;
  c->obj.collideMask = layers_.MaskOf(layer);
  if (c->body) {
    UpdateFilterData(*c->body);
    RefreshProxies(*c->body);
  } else if (c->inWorld) {
    impl_->world.refreshBroadphaseProxy(c->object.get());
  }
}

// ---- joints -----------------------------------------------------------------------------

SceneJoint* PhysicsScene::CreateHinge(const HingeDesc& desc, uint64_t user) {
  if (!desc.body || desc.body == desc.connected) {
    if (warn) warn("physics: a hinge needs a body, and a different one to connect to");
    return nullptr;
  }
  SceneBody& a = *desc.body;
  if (a.dirty) RebuildBody(a);
  if (desc.connected && desc.connected->dirty) RebuildBody(*desc.connected);
  auto j = std::make_unique<SceneJoint>();
  j->desc = desc;
  j->user = user;
  j->seq = nextSeq_++;
  j->index = joints_.size();
  btVector3 axis = ToBt(desc.axis);
  if (!(axis.length2() > 1e-12f) || !Finite(desc.axis)) axis = btVector3(1, 0, 0);
  axis.normalize();
  btVector3 p, q;
  btPlaneSpace1(axis, p, q);
  btMatrix3x3 basis(p.x(), q.x(), axis.x(), p.y(), q.y(), axis.y(), p.z(), q.z(), axis.z());
  j->frameA = btTransform(basis, Finite(desc.anchor) ? ToBt(desc.anchor) : btVector3(0, 0, 0));
  btTransform originA = a.rb->getWorldTransform() * a.comShift.inverse();
  btTransform world = originA * j->frameA;
  if (desc.connected) {
    SceneBody& b = *desc.connected;
    btTransform originB = b.rb->getWorldTransform() * b.comShift.inverse();
    j->frameB = originB.inverse() * world;
  } else {
    j->frameB = world;
  }
  btTransform fa = a.comShift.inverse() * j->frameA;
  btRigidBody& other = desc.connected ? *desc.connected->rb : impl_->anchor;
  btTransform fb = desc.connected ? desc.connected->comShift.inverse() * j->frameB : j->frameB;
  j->constraint = std::make_unique<btHingeConstraint>(*a.rb, other, fa, fb, false);
  btHingeConstraint& h = *j->constraint;
  if (desc.useLimits) {
    constexpr float kDeg = 3.14159265f / 180.0f;
    float lo = std::clamp(desc.minAngle, -180.0f, 180.0f) * kDeg;
    float hi = std::clamp(desc.maxAngle, -180.0f, 180.0f) * kDeg;
    if (lo > hi) std::swap(lo, hi);
    // Bullet reads the last value as the bounce at the limits.
    h.setLimit(lo, hi, 0.9f, 0.3f, std::clamp(desc.bounciness, 0.0f, 1.0f));
  } else {
    h.setLimit(1.0f, -1.0f);
  }
  h.setJointFeedback(&j->feedback);
  h.enableFeedback(true);
  impl_->world.addConstraint(&h, desc.connected && !desc.enableCollision);
  a.joints.push_back(j.get());
  if (desc.connected) {
    desc.connected->joints.push_back(j.get());
    if (!desc.enableCollision) {
      a.noCollide.push_back(desc.connected);
      desc.connected->noCollide.push_back(&a);
      RefreshProxies(a);
      RefreshProxies(*desc.connected);
    }
    desc.connected->rb->activate(true);
  }
  a.rb->activate(true);
  SceneJoint* raw = j.get();
  joints_.push_back(std::move(j));
  return raw;
}

void PhysicsScene::ApplyJointFrames(SceneJoint& j) {
  if (!j.constraint) return;
  btTransform fa = j.desc.body->comShift.inverse() * j.frameA;
  btTransform fb = j.desc.connected ? j.desc.connected->comShift.inverse() * j.frameB : j.frameB;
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
  unlink(j.desc.body, j.desc.connected);
  unlink(j.desc.connected, j.desc.body);
  if (j.desc.connected && !j.desc.enableCollision) {
    RefreshProxies(*j.desc.body);
    RefreshProxies(*j.desc.connected);
  }
  if (j.desc.body) j.desc.body->rb->activate(true);
  if (j.desc.connected) j.desc.connected->rb->activate(true);
}

void PhysicsScene::DestroyJoint(SceneJoint* j) {
  if (!j) return;
  RemoveJointConstraint(*j);
  size_t i = j->index;
  std::swap(joints_[i], joints_.back());
  joints_[i]->index = i;
  joints_.pop_back();
}

bool PhysicsScene::jointBroken(const SceneJoint* j) const { return !j || j->broken || j->detached; }

float PhysicsScene::HingeAngle(const SceneJoint* j) const {
  if (!j || !j->constraint) return 0;
  return j->constraint->getHingeAngle() * 180.0f / 3.14159265f;
}

float PhysicsScene::JointForce(const SceneJoint* j) const { return j ? j->lastForce : 0; }

void PhysicsScene::CheckJoints() {
  std::vector<SceneJoint*> order;
  for (auto& j : joints_)
    if (j->constraint) order.push_back(j.get());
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

// ---- stepping ---------------------------------------------------------------------------

void PhysicsScene::Flush() {
  for (auto& b : bodies_)
    if (b->dirty) RebuildBody(*b);
  if (layers_.version() != appliedLayersVersion_) RefreshAllProxies();
}

void PhysicsScene::Step(float dt) {
  events_.clear();
  events_.swap(pendingExits_);
  Flush();
  for (auto& b : bodies_) {
    btRigidBody& rb = *b->rb;
    b->preLin = rb.getLinearVelocity();
    b->preAng = rb.getAngularVelocity();
    b->preCom = rb.getCenterOfMassPosition();
    PlaceTriggerFollowers(*b);
  }
  inStep_ = true;
  if (dt > 0 && std::isfinite(dt)) impl_->world.stepSimulation(dt, 0, dt);
  inStep_ = false;
  ++steps_;
  CollectPairs();
  CheckJoints();
}

void PhysicsScene::CollectPairs() {
  struct Touch {
    PairKey key;
    Vec3 impulse{0};
    std::vector<ContactPointInfo> points;
  };
  std::vector<PairKey> triggers;
  std::vector<Touch> touches;
  btCollisionDispatcher& d = impl_->dispatcher;
  int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    int nc = m->getNumContacts();
    if (nc == 0) continue;
    auto* o0 = static_cast<const SceneObject*>(m->getBody0()->getUserPointer());
    auto* o1 = static_cast<const SceneObject*>(m->getBody1()->getUserPointer());
    if (!o0 || !o1) continue;
    bool trig = o0->kind == SceneObject::Kind::Trigger || o1->kind == SceneObject::Kind::Trigger;
    if (!trig && !o0->dynamic && !o1->dynamic) continue;
    for (int k = 0; k < nc; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      float dist = pt.getDistance();
      if (trig ? !(dist < 0) : dist > kTouchDistance) continue;
      SceneCollider* c0 = ColliderOf(*o0, pt.m_index0);
      SceneCollider* c1 = ColliderOf(*o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (trig) {
        bool firstIsTrigger = c0->desc.trigger && (!c1->desc.trigger || c0->seq < c1->seq);
        SceneCollider* t = firstIsTrigger ? c0 : c1;
        SceneCollider* o = firstIsTrigger ? c1 : c0;
        triggers.push_back({t->seq, o->seq, t, o});
      } else {
        bool flip = c1->seq < c0->seq;
        Touch t;
        t.key = flip ? PairKey{c1->seq, c0->seq, c1, c0} : PairKey{c0->seq, c1->seq, c0, c1};
        // Bullet's normal points from body 1 towards body 0.
        Vec3 normal = FromBt(pt.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
        ContactPointInfo info;
        info.point = 0.5f * (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB()));
        info.normal = normal;
        info.separation = dist;
        t.points.push_back(info);
        t.impulse = normal * pt.getAppliedImpulse();
        touches.push_back(std::move(t));
      }
    }
  }

  std::sort(triggers.begin(), triggers.end());
  triggers.erase(std::unique(triggers.begin(), triggers.end()), triggers.end());
  size_t i = 0, j = 0;
  auto emit = [&](PhysicsEvent::Type type, const PairKey& k) {
    PhysicsEvent e;
    e.type = type;
    e.a = k.a->user;
    e.b = k.b->user;
    events_.push_back(std::move(e));
  };
  while (i < triggers.size() || j < triggerPairs_.size()) {
    if (j == triggerPairs_.size() || (i < triggers.size() && triggers[i] < triggerPairs_[j])) {
      emit(PhysicsEvent::Type::TriggerEnter, triggers[i++]);
    } else if (i == triggers.size() || triggerPairs_[j] < triggers[i]) {
      emit(PhysicsEvent::Type::TriggerExit, triggerPairs_[j++]);
    } else {
      emit(PhysicsEvent::Type::TriggerStay, triggers[i]);
      ++i;
      ++j;
    }
  }
  triggerPairs_ = std::move(triggers);

  std::stable_sort(touches.begin(), touches.end(),
                   [](const Touch& x, const Touch& y) { return x.key < y.key; });
  std::vector<PairKey> contacts;
  for (size_t t = 0; t < touches.size();) {
    size_t e = t + 1;
    while (e < touches.size() && touches[e].key == touches[t].key) ++e;
    const PairKey& key = touches[t].key;
    contacts.push_back(key);
    if (!std::binary_search(contactPairs_.begin(), contactPairs_.end(), key)) {
      PhysicsEvent ev;
      ev.type = PhysicsEvent::Type::CollisionEnter;
      ev.a = key.a->user;
      ev.b = key.b->user;
      for (size_t q = t; q < e; ++q) {
        ev.impulse += touches[q].impulse;
        ev.contacts.insert(ev.contacts.end(), touches[q].points.begin(), touches[q].points.end());
      }
      auto velAt = [](const SceneBody* b, const Vec3& p) {
        if (!b || b->desc.kinematic) return b ? FromBt(b->rb->getLinearVelocity()) : Vec3(0);
        return FromBt(b->preLin + b->preAng.cross(ToBt(p) - b->preCom));
      };
      Vec3 p = ev.contacts.empty() ? Vec3(0) : ev.contacts[0].point;
      ev.relativeVelocity = velAt(key.a->body, p) - velAt(key.b->body, p);
      events_.push_back(std::move(ev));
    }
    t = e;
  }
  contactPairs_ = std::move(contacts);
}

// ---- queries ----------------------------------------------------------------------------

bool PhysicsScene::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHitInfo& hit,
                           uint32_t layerMask, bool hitTriggers, const SceneBody* ignore) {
  if (!inStep_) Flush();
  if (!Finite(origin) || !Finite(direction) || glm::length(direction) < 1e-9f || !(maxDistance > 0))
    return false;
  float len = std::min(std::isfinite(maxDistance) ? maxDistance : 1e6f, 1e6f);
  Vec3 dir = glm::normalize(direction);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
  RayCallback cb(from, to);
  // The default (sub-simplex) cast misses large boxes such as a flat ground.
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  cb.mask = layerMask;
  cb.triggers = hitTriggers;
  cb.ignore = ignore;
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hitCollider) return false;
  hit.collider = cb.hitCollider->user;
  hit.body = cb.hitCollider->body;
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * len;
  return true;
}

}  // namespace kc
