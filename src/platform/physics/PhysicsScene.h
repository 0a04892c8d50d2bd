// The Bullet side of a World's physics, with no entities in sight: bodies, colliders,
// hinges, layers, one fixed step at a time, and the trigger/contact transitions of that
// step as a list of events. PhysicsWorld maps entities and components onto it; tests and
// benchmarks drive it directly.
//
// Bodies, colliders and joints are named by handles with a generation (PhysicsHandle.h):
// traffic and online peers make and remove bodies all the time, and a handle kept past
// its thing reads as gone. Every call given a stale or null handle changes nothing and
// reads as zero (or the defaults); no call ever reaches a freed Bullet object through one.
//
// Poses given and returned here are those of the owning entity's origin; a body's centre
// of mass is handled inside. A collider on a body is posed relative to the body's origin;
// a collider without a body (static) is posed in the world.
//
// The code is split by job: PhysicsScene.cpp (the world, layers, the step),
// PhysicsBodies.cpp, PhysicsShapes.cpp (Bullet shapes from a ShapeDesc),
// PhysicsColliders.cpp, PhysicsJoints.cpp, PhysicsContacts.cpp (pair filtering, trigger
// and contact transitions) and PhysicsQueries.cpp (rays).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Types.h"
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/SlotTable.h"

class btActionInterface;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace kc {

struct SceneBody;
struct SceneCollider;
struct SceneJoint;

enum class ForceMode {
  Force,           // newtons, over the next step
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
  Acceleration,    // metres per second squared, over the next step, whatever the mass
};

enum class ShapeType { Box, Sphere, Capsule, Mesh, HeightField };

// The sane range of what bodies and shapes are given. Outside it Bullet's single-precision
// step loses the body: a car of no mass is flung kilometres away, one of 1e38 kg or a
// shape of 1e30 m turns every position into NaN.
inline constexpr float kMinBodyMass = 0.001f;  // kilograms
inline constexpr float kMaxBodyMass = 1e6f;    // kilograms
inline constexpr float kMaxShapeSize = 1e5f;   // metres: half a box, a radius, a mesh's reach
// A height field's grid (64-bit count): 16 Mi samples, 64 MB of heights.
inline constexpr uint64_t kMaxHeightSamples = uint64_t{1} << 24;

// Triangles in the collider's own space: three indices per triangle.
struct MeshShapeData {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
};

// Heights on a grid of samplesX x samplesZ points, row by row along X, spaced `spacing`
// apart; the grid starts at the collider's origin and runs along +X and +Z.
struct HeightFieldData {
  int samplesX = 0;
  int samplesZ = 0;
  Vec2 spacing{1, 1};
  std::vector<float> heights;
};

struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box, metres
  float radius = 0.5f;                 // sphere, capsule
  float height = 2;                    // capsule: end to end, caps included
  int axis = 1;                        // capsule: 0 X, 1 Y, 2 Z
  bool convex = false;                 // mesh: use its convex hull (always so on a moving body)
  std::shared_ptr<const MeshShapeData> mesh;
  std::shared_ptr<const HeightFieldData> heightField;
};

struct BodyDesc {
  float mass = 1;  // kilograms
  bool kinematic = false;
  bool useGravity = true;
  bool automaticCenterOfMass = true;
  Vec3 centerOfMass{0, 0, 0};  // relative to the origin, when not automatic
  float linearDamping = 0;     // 0..1, fraction of velocity lost per second
  float angularDamping = 0.05f;
  Vec3 linearFactor{1, 1, 1};   // 0 on an axis freezes motion along it
  Vec3 angularFactor{1, 1, 1};  // 0 on an axis freezes rotation about it
  bool neverSleep = false;
  bool operator==(const BodyDesc&) const = default;
};

// desc with its numbers brought into the sane range: a mass that is not finite becomes 1
// kg and one outside kMinBodyMass..kMaxBodyMass the nearest end; damping that is not finite
// becomes its default, other damping is clamped to 0..1; a centre of mass that is not
// finite becomes automatic. `why` (when given) says what was changed, empty when nothing.
BodyDesc SaneBodyDesc(const BodyDesc& desc, std::string* why = nullptr);

struct ColliderDesc {
  ShapeDesc shape;
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  bool trigger = false;
  int layer = 0;
  float friction = 0.6f;
  float restitution = 0;
};

struct HingeDesc {
  BodyHandle body;       // required
  BodyHandle connected;  // null: the world
  Vec3 anchor{0, 0, 0};  // in the body's origin space
  Vec3 axis{1, 0, 0};    // in the body's origin space
  bool useLimits = false;
  float minAngle = 0;  // degrees, -180..180
  float maxAngle = 0;
  float bounciness = 0;                                        // 0..1 at the limits
  float breakForce = std::numeric_limits<float>::infinity();   // newtons
  float breakTorque = std::numeric_limits<float>::infinity();  // newton-metres
  bool enableCollision = false;                                // between the two bodies
};

struct ContactPointInfo {
  Vec3 point{0};   // world
  Vec3 normal{0};  // world, from the second collider towards the first
  float separation = 0;
};

struct PhysicsEvent {
  enum class Type { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, JointBreak };
  Type type = Type::TriggerEnter;
  // Trigger events: a is the trigger (the one made first when both are). Collision: the
  // pair in a stable order. Joint break: a is the joint's user value.
  uint64_t a = 0;
  uint64_t b = 0;
  // Collision enter: velocity of a relative to b before the step, total impulse on a,
  // contact points. Joint break: force in newtons.
  Vec3 relativeVelocity{0};
  Vec3 impulse{0};
  float force = 0;
  std::vector<ContactPointInfo> contacts;
};

struct RayHitInfo {
  uint64_t collider = 0;  // the collider's user value
  BodyHandle body;        // null: a static collider
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
};

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // Receives one line per problem with given data (a bad mesh...).
  std::function<void(std::string_view)> warn;
  // Names a body's or collider's user value in those lines ("BoxCollider on /Car"); unset:
  // lines name no one.
  std::function<std::string(uint64_t user)> nameOf;

  void SetGravity(const Vec3& g);
  Vec3 gravity() const { return gravity_; }
  const CollisionMatrix& layers() const { return layers_; }
  void SetLayerCollision(int a, int b, bool collide);
  void ResetLayers();

  // ---- bodies (PhysicsBodies.cpp) ----
  BodyHandle CreateBody(const BodyDesc& desc, const Vec3& position, const Quat& rotation, uint64_t user = 0);
  // Its colliders stay where they are, as static ones; its joints go.
  void DestroyBody(BodyHandle b);
  bool alive(BodyHandle b) const;
  void SetBodyDesc(BodyHandle b, const BodyDesc& desc);
  const BodyDesc& bodyDesc(BodyHandle b) const;
  uint64_t bodyUser(BodyHandle b) const;
  // A teleport: velocity is kept on a dynamic body, a kinematic one gets none from it.
  void SetBodyPose(BodyHandle b, const Vec3& position, const Quat& rotation);
  // Kinematic: the pose to reach by the end of the next step, sweeping what is in the way
  // (a jump of more than a few metres is a teleport).
  void MoveKinematic(BodyHandle b, const Vec3& position, const Quat& rotation);
  // False (and the pose left as it was) when the body is gone.
  bool GetBodyPose(BodyHandle b, Vec3& position, Quat& rotation) const;
  Vec3 LinearVelocity(BodyHandle b) const;
  Vec3 AngularVelocity(BodyHandle b) const;  // radians per second, world axes
  void SetLinearVelocity(BodyHandle b, const Vec3& v);
  void SetAngularVelocity(BodyHandle b, const Vec3& w);
  Vec3 PointVelocity(BodyHandle b, const Vec3& worldPoint) const;
  Vec3 WorldCenterOfMass(BodyHandle b) const;
  // The centre of mass in the body's origin space.
  Vec3 LocalCenterOfMass(BodyHandle b) const;
  float Mass(BodyHandle b) const;
  void AddForce(BodyHandle b, const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(BodyHandle b, const Vec3& force, const Vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(BodyHandle b, const Vec3& torque, ForceMode mode = ForceMode::Force);
  void WakeUp(BodyHandle b);
  bool IsSleeping(BodyHandle b) const;

  // ---- colliders (PhysicsColliders.cpp) ----
  // body null: static. user names the collider in events and ray hits. A body that is
  // gone makes no collider (null).
  ColliderHandle CreateCollider(const ColliderDesc& desc, BodyHandle body, uint64_t user);
  // Pairs it was in end: its trigger pairs report their exit at the next step.
  void DestroyCollider(ColliderHandle c);
  bool alive(ColliderHandle c) const;
  // Shape, trigger flag, friction...: rebuilt where needed. Pairs survive.
  void SetColliderDesc(ColliderHandle c, const ColliderDesc& desc);
  const ColliderDesc& colliderDesc(ColliderHandle c) const;
  // Moves it to another body (null: to the static world); pose as for CreateCollider. A
  // body that is gone changes nothing.
  void SetColliderBody(ColliderHandle c, BodyHandle body, const Vec3& position, const Quat& rotation);
  void SetColliderPose(ColliderHandle c, const Vec3& position, const Quat& rotation);
  void SetColliderLayer(ColliderHandle c, int layer);
  BodyHandle colliderBody(ColliderHandle c) const;
  // False when its shape could not be built (bad mesh data): it touches nothing.
  bool colliderValid(ColliderHandle c) const;

  // ---- joints (PhysicsJoints.cpp) ----
  // Null when the body is missing or gone, or the connected body is gone.
  JointHandle CreateHinge(const HingeDesc& desc, uint64_t user);
  void DestroyJoint(JointHandle j);
  bool alive(JointHandle j) const;
  // Broken (by force) or cut off because one of its bodies went; a joint that is gone
  // reads as broken.
  bool jointBroken(JointHandle j) const;
  float HingeAngle(JointHandle j) const;  // degrees, body relative to connected
  // Force of the last step, newtons.
  float JointForce(JointHandle j) const;

  // ---- stepping ----
  void Step(float dt);
  // Transitions of the last Step, in a stable order: exits of colliders removed before
  // it, then trigger events and collision enters sorted by pair, then joint breaks.
  const std::vector<PhysicsEvent>& events() const { return events_; }
  uint64_t stepCount() const { return steps_; }
  // Bodies whose pose or velocity was not finite after the last Step: each was put back
  // where it was before that step and stopped.
  const std::vector<BodyHandle>& restoredBodies() const { return restored_; }

  // Applies collider and layer changes now rather than at the next step.
  void Flush();

  // ---- queries (PhysicsQueries.cpp) ----
  // The nearest hit along the ray; bodies and layers not wanted are passed through.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHitInfo& hit,
               uint32_t layerMask = 0xffffffffu, bool hitTriggers = false, BodyHandle ignore = {});
  size_t bodyCount() const { return bodies_.size(); }
  size_t colliderCount() const { return colliders_.size(); }
  size_t jointCount() const { return joints_.size(); }

  // For modules that build on Bullet directly (the raycast vehicle). The native body
  // lives exactly as long as its handle: null once the body is gone; a body rebuilt after
  // a change of settings keeps its native body.
  btDiscreteDynamicsWorld& native();
  btRigidBody* NativeBody(BodyHandle b);
  // An action (a vehicle) stepped with the world for as long as its body lives: removing
  // the body removes the action first. False (and not attached) when the body is gone.
  bool AttachAction(BodyHandle b, btActionInterface* action);
  void DetachAction(btActionInterface* action);
  // The layers a body's solid colliders collide with.
  uint32_t BodyCollisionMask(BodyHandle b) const;

 private:
  struct Impl;
  struct PairKey {
    uint64_t seqA, seqB;
    SceneCollider* a;
    SceneCollider* b;
    bool operator<(const PairKey& o) const { return seqA != o.seqA ? seqA < o.seqA : seqB < o.seqB; }
    bool operator==(const PairKey& o) const { return seqA == o.seqA && seqB == o.seqB; }
  };

  SceneBody* Find(BodyHandle b) const { return bodies_.Get(b); }
  SceneCollider* Find(ColliderHandle c) const { return colliders_.Get(c); }
  SceneJoint* Find(JointHandle j) const { return joints_.Get(j); }

  // PhysicsBodies.cpp
  void RebuildBody(SceneBody& b);
  void PlaceTriggerFollowers(SceneBody& b);
  // PhysicsColliders.cpp
  static void SaneColliderDesc(ColliderDesc& d);
  void RebuildColliderShape(SceneCollider& c);
  void AttachCollider(SceneCollider& c);
  void DetachCollider(SceneCollider& c);
  void MoveCollider(SceneCollider& c, SceneBody* body, const Vec3& position, const Quat& rotation);
  void AddColliderObject(SceneCollider& c);
  void RemoveColliderObject(SceneCollider& c);
  void UpdateFilterData(SceneBody& b);
  void RefreshProxies(SceneBody& b);
  void RefreshAllProxies();
  // PhysicsJoints.cpp
  void ApplyJointFrames(SceneJoint& j);
  void RemoveJointConstraint(SceneJoint& j);
  void CheckJoints();
  void RestoreNonFinite();
  // PhysicsContacts.cpp
  void CollectPairs();
  void DropPairsOf(SceneCollider* c, bool reportExit);

  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0, -9.81f, 0};
  CollisionMatrix layers_;
  uint64_t appliedLayersVersion_ = 0;
  uint64_t nextSeq_ = 1;
  uint64_t steps_ = 0;
  bool inStep_ = false;  // Bullet is stepping: its actions may cast rays, nothing may change
  SlotTable<SceneBody, BodyHandle> bodies_;
  SlotTable<SceneCollider, ColliderHandle> colliders_;
  SlotTable<SceneJoint, JointHandle> joints_;
  std::vector<std::pair<SceneBody*, btActionInterface*>> actions_;
  std::vector<PairKey> triggerPairs_;
  std::vector<PairKey> contactPairs_;
  std::vector<PhysicsEvent> pendingExits_;
  std::vector<PhysicsEvent> events_;
  std::vector<BodyHandle> restored_;
};

}  // namespace kc
