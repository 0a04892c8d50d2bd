// The records behind PhysicsScene's handles and what the scene's files share. Only the
// PhysicsScene files include it.
//
// Records point at each other by address (a collider at its body, a body at its
// colliders and joints); the scene keeps those links true whenever it removes one, so
// only handles from outside need checking.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/PhysicsScene.h"

namespace kc {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeTransform(const Vec3& p, const Quat& q) {
  return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}
inline bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// A rotation that normalises to a finite one.
inline bool Usable(const Quat& q) {
  const float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  return std::isfinite(len2) && len2 > 1e-12f;
}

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

// A Bullet shape made from a ShapeDesc, with the data it points into (PhysicsShapes.cpp).
struct ColliderShape {
  std::unique_ptr<btCollisionShape> bt;  // null: bad data, touches nothing
  btTransform offset = btTransform::getIdentity();
  btVector3 localCenter{0, 0, 0};  // of the shape's bounds, in collider space
  float volume = 0;
  bool convex = false;  // a mesh built as its hull
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::vector<float> heights;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
};

// Builds `out` afresh from the description; on bad data leaves it empty and says why.
// A shape for a moving body must be convex: a mesh becomes its hull, a height field fails.
void BuildColliderShape(const ShapeDesc& desc, bool moving, ColliderShape& out, std::string& why);

struct SceneCollider {
  PhysicsScene* scene = nullptr;
  ColliderHandle handle;
  ColliderDesc desc;
  uint64_t user = 0;
  uint64_t seq = 0;  // creation order: pairs are sorted by it
  SceneBody* body = nullptr;
  ColliderShape shape;
  // Static solids and all triggers have their own object; solids on a body are children
  // of its compound.
  std::unique_ptr<btCollisionObject> object;
  SceneObject obj;
  int childIndex = -1;
  bool inWorld = false;
};

struct SceneBody {
  BodyHandle handle;
  BodyDesc desc;
  uint64_t user = 0;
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
  btTransform prePose = btTransform::getIdentity();  // before the step: finite

  btTransform origin() const { return rb->getWorldTransform() * comShift.inverse(); }
};

struct SceneJoint {
  JointHandle handle;
  HingeDesc desc;
  SceneBody* body = nullptr;       // null once cut off
  SceneBody* connected = nullptr;  // null: the world, or cut off
  uint64_t user = 0;
  uint64_t seq = 0;
  std::unique_ptr<btHingeConstraint> constraint;
  btJointFeedback feedback;
  btTransform frameA;  // in A's origin space
  btTransform frameB;  // in B's origin space, or the world's
  bool broken = false;
  bool detached = false;
  float lastForce = 0;
};

// Keeps out of the broadphase the pairs that must never touch (PhysicsContacts.cpp).
struct OverlapFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Points Bullet's compound-child pair callbacks at the layer matrix, once per process.
void InstallChildCallbacks();

// The collider of an object hit at a compound child (or triangle) index.
SceneCollider* ColliderOf(const SceneObject& o, int index);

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
  // Answers for stale handles.
  BodyDesc noBody;
  ColliderDesc noCollider;
};

}  // namespace kc
