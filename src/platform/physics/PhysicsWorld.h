// The physics of one World: owns its PhysicsScene, keeps the scene in step with the
// Rigidbody, Collider and HingeJoint components, runs the fixed step and then calls the
// trigger, collision and joint-break hooks of the components involved.
//
// Each fixed step (OnPhysicsStep, after every FixedUpdate):
//   1. bodies take changed settings and velocities; kinematic ones take their transform as
//      the pose to reach, dynamic ones moved by code since the last step are teleported;
//   2. colliders take their owner, pose, shape, layer and trigger flag;
//   3. joints are made, rebuilt after a change, or dropped;
//   4. Bullet steps once;
//   5. dynamic bodies write their pose to their entities (parents first);
//   6. hooks, in a stable order: trigger exits of colliders that went away, then trigger
//      enter/stay/exit and collision enter by pair, then joint breaks.
// A trigger pair reports enter on the first step it overlaps, stay on every later step
// and exit on the first step it does not (two triggers meet too, unless neither has a
// body). Hooks go to the trigger collider's entity and the other collider's entity, and
// to their bodies' entities where those differ. A collider that is disabled or whose
// entity is deactivated inside a trigger reports its exit; a destroyed one does not.
//
// settings/physics.json, when present: {"gravity": [x, y, z], "ignore": [[a, b], ...]}
// with layers by number or name.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"

namespace kc {

class Collider;
class HingeJoint;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Entity* entity() const;
};

class PhysicsWorld : public WorldSystem {
 public:
  // Every layer but "Ignore Raycast" (2).
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

  explicit PhysicsWorld(World& world);
  SystemPlace place() const override { return SystemPlace::Physics; }
  ~PhysicsWorld() override;

  PhysicsScene& scene() { return scene_; }
  World& world() { return world_; }

  void SetGravity(const Vec3& g) { scene_.SetGravity(g); }
  Vec3 gravity() const { return scene_.gravity(); }
  void IgnoreLayerCollision(int a, int b, bool ignore = true) { scene_.SetLayerCollision(a, b, !ignore); }
  bool GetIgnoreLayerCollision(int a, int b) const { return !scene_.layers().Collides(a, b); }

  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(),
               uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = false);

  void OnPhysicsStep(float dt) override;

  // ---- for the components ----
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(HingeJoint& j);
  void Unregister(HingeJoint& j);
  bool ColliderValid(const Collider& c) const;
  // Applies a body's changed settings now (before a force that depends on them).
  void FlushBody(Rigidbody& rb);
  // Brings every collider and body up to date now (done by each step anyway).
  void Sync();

 private:
  void LoadSettings();
  // The body's settings in the sane range; the first time they were not, says so.
  BodyDesc DescOf(Rigidbody& rb);
  void ReportRestored();
  void SyncBodies();
  void SyncColliders();
  void SyncJoints();
  void WriteBack();
  void Dispatch();
  Rigidbody* FindOwner(Entity& e) const;
  void DispatchTrigger(PhysicsEvent::Type type, Collider& trigger, Collider& other);
  void DispatchCollision(const PhysicsEvent& e, Collider& a, Collider& b);
  void CallHooks(Entity& e, const std::function<void(Component&)>& fn);

  World& world_;
  PhysicsScene scene_;
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<HingeJoint*> joints_;
  bool ownersDirty_ = true;
  bool collidersPending_ = false;
};

}  // namespace kc
