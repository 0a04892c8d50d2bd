/*
 * Mirrors the physics components into a scene, steps it and carries the results back. Registered
 * components sit in three lists, and each sync compares what a component says now with what was
 * last applied to it. Bodies go first, because colliders and joints need their handles. After a
 * step, poses and speeds are written back and remembered, which lets the next sync tell a change
 * made by code from the scene's own. The scene holds packed object ids instead of component
 * pointers, and these are looked up again before use, since a hook may remove components.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/JsonCodec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

namespace kc {

namespace {

// The index goes in the upper 32 bits and the generation in the lower: index 5, generation 2 gives
// 0x0000000500000002. Unpack must mirror this layout.
uint64_t Pack(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
ObjectId Unpack(uint64_t v) { return ObjectId{static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v)}; }

// Gives null both when the object is gone and when it is of another type, so callers must test the
// result.
template <class T>
T* ResolveAs(const World& w, uint64_t packed) {
  return dynamic_cast<T*>(w.Resolve(Unpack(packed)));
}

// Meshes and height fields compare by pointer, not by content, so changed data is noticed only
// when it comes in a new object.
bool SameShape(const ShapeDesc& a, const ShapeDesc& b) {
  return a.type == b.type && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height &&
         a.axis == b.axis && a.convex == b.convex && a.mesh == b.mesh && a.heightField == b.heightField;
}

// The absolute value is there because q and -q are the same rotation.
bool SamePose(const Vec3& p0, const Quat& q0, const Vec3& p1, const Quat& q1) {
  return glm::length(p0 - p1) <= 1e-6f && std::abs(glm::dot(q0, q1)) >= 1.0f - 1e-9f;
}

// A root has depth 0, its child 1. WriteBack sorts by this.
int Depth(const Entity& e) {
  int d = 0;
  for (const Entity* p = e.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

Entity* RaycastHit::entity() const { return collider ? &collider->entity() : nullptr; }

// The two callbacks are set before the settings load, so the scene can already report while they
// are applied. Both capture this, so the object must stay at its address.
PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  scene_.warn = [this](std::string_view line) { world_.log().Warning(line); };
  scene_.nameOf = [this](uint64_t user) {
    auto* c = dynamic_cast<Component*>(world_.Resolve(Unpack(user)));
    return c ? c->typeName() + " on " + EntityPathOf(&c->entity()) : std::string("a removed component");
  };
  LoadSettings();
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave first; any still here must not reach a dead scene.
  for (Rigidbody* rb : bodies_) rb->physics_ = nullptr, rb->handle_ = {};
  for (Collider* c : colliders_) c->physics_ = nullptr, c->handle_ = {};
  for (HingeJoint* j : joints_) j->physics_ = nullptr, j->handle_ = {};
}

void PhysicsWorld::LoadSettings() {
  const char* file = "settings/physics.json";
  if (!world_.assets().Exists(file)) return;
  try {
    Json j = world_.assets().ReadJson(file);
    if (j.contains("gravity")) {
      const Json& g = j["gravity"];
      // All three elements are checked before any is read, so gravity is replaced as a whole or
      // not at all.
      if (g.is_array() && g.size() == 3 && g[0].is_number() && g[1].is_number() && g[2].is_number())
        SetGravity(Vec3(g[0].get<float>(), g[1].get<float>(), g[2].get<float>()));
      else
        world_.log().Error(std::string(file) + ": gravity must be [x, y, z]; kept the default");
    }
    // Gives -1 for a value that is neither a whole number nor a string. The range test below turns
    // that away together with numbers outside 0 to 31.
    auto layerOf = [&](const Json& v) -> int {
      if (v.is_number_integer()) return v.get<int>();
      if (v.is_string()) return world_.settings().LayerFromName(v.get<std::string>());
      return -1;
    };
    if (j.contains("ignore")) {
      for (const Json& pair : j["ignore"]) {
        // An entry that is not a pair becomes -1 as well, so one test covers every bad form. [3,
        // 40] is logged and skipped, and the entries after it still count.
        int a = pair.is_array() && pair.size() == 2 ? layerOf(pair[0]) : -1;
        int b = pair.is_array() && pair.size() == 2 ? layerOf(pair[1]) : -1;
        if (a < 0 || a > 31 || b < 0 || b > 31) {
          world_.log().Error(std::string(file) + ": ignore entry " + pair.dump() +
                             " does not name two layers; skipped");
          continue;
        }
        IgnoreLayerCollision(a, b);
      }
    }
  } catch (const std::exception& ex) {
    world_.log().Error(std::string(file) + ": " + ex.what() + " (physics uses its defaults)");
  }
}

// ---- registration ---------------------------------------------------------------------

void PhysicsWorld::Register(Rigidbody& rb) {
  // A live handle means the body is already in the scene; a second one would leave the first
  // without an owner.
  if (rb.handle_) return;
  rb.physics_ = this;
  Transform& t = rb.transform();
  rb.applied_ = DescOf(rb);
  rb.handle_ = scene_.CreateBody(rb.applied_, t.position(), t.rotation(), Pack(rb.id()));
  if (!rb.isKinematic) {
    scene_.SetLinearVelocity(rb.handle_, rb.velocity);
    scene_.SetAngularVelocity(rb.handle_, rb.angularVelocity);
  }
  // What the scene was just given is noted as synced. Otherwise the next SyncBodies would take it
  // for a change made by code and send it again, or teleport the body.
  rb.syncedVelocity_ = rb.velocity;
  rb.syncedAngular_ = rb.angularVelocity;
  rb.writtenVersion_ = t.version();
  bodies_.push_back(&rb);
  // Colliders on this entity or below it may now belong to this body, so the next SyncColliders
  // looks up every owner again.
  ownersDirty_ = true;
  collidersPending_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
  if (!rb.handle_) return;
  scene_.DestroyBody(rb.handle_);
  rb.handle_ = {};
  // No collider may go on naming a body that has left the scene.
  for (Collider* c : colliders_)
    if (c->owner_.get() == &rb) c->owner_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
  ownersDirty_ = true;
  collidersPending_ = true;
}

void PhysicsWorld::Register(Collider& c) {
  // A flag is used here and not the handle, because the handle is made only in the next
  // SyncColliders.
  if (c.registered_) return;
  c.physics_ = this;
  c.registered_ = true;
  colliders_.push_back(&c);
  collidersPending_ = true;
}

void PhysicsWorld::Unregister(Collider& c) {
  if (!c.registered_) return;
  // A collider that leaves before its first sync has no handle yet, and then there is nothing to
  // destroy.
  if (c.handle_) scene_.DestroyCollider(c.handle_);
  c.handle_ = {};
  c.registered_ = false;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

void PhysicsWorld::Register(HingeJoint& j) {
  // The list itself is searched, since a registered joint may have no handle until SyncJoints
  // makes one.
  if (j.physics_ == this && std::find(joints_.begin(), joints_.end(), &j) != joints_.end()) return;
  j.physics_ = this;
  joints_.push_back(&j);
}

void PhysicsWorld::Unregister(HingeJoint& j) {
  if (j.handle_) scene_.DestroyJoint(j.handle_);
  j.handle_ = {};
  j.built_ = {};
  joints_.erase(std::remove(joints_.begin(), joints_.end(), &j), joints_.end());
}

bool PhysicsWorld::ColliderValid(const Collider& c) const {
  return c.handle_ && scene_.colliderValid(c.handle_);
}

void PhysicsWorld::FlushBody(Rigidbody& rb) {
  if (!rb.handle_) return;
  BodyDesc d = DescOf(rb);
  // Updating applied_ together with the scene keeps the next SyncBodies from sending the same
  // settings again.
  if (!(d == rb.applied_)) {
    scene_.SetBodyDesc(rb.handle_, d);
    rb.applied_ = d;
    scene_.Flush();
  }
}

// ---- the step ---------------------------------------------------------------------------

void PhysicsWorld::Sync() {
  SyncBodies();
  SyncColliders();
  SyncJoints();
  scene_.Flush();
}

void PhysicsWorld::OnPhysicsStep(float dt) {
  SyncBodies();
  SyncColliders();
  SyncJoints();
  scene_.Step(dt);
  // The order after the step matters: poses are written back before Dispatch, so hooks see the
  // entities where this step left them.
  ReportRestored();
  WriteBack();
  Dispatch();
}

BodyDesc PhysicsWorld::DescOf(Rigidbody& rb) {
  std::string why;
  BodyDesc d = SaneBodyDesc(rb.MakeDesc(), &why);
  // The flag belongs to the component, so a body with bad settings is named once and not in every
  // step.
  if (!why.empty() && !rb.warnedDesc_) {
    rb.warnedDesc_ = true;
    world_.log().Error("physics: Rigidbody on " + EntityPathOf(&rb.entity()) + ": " + why);
  }
  return d;
}

void PhysicsWorld::ReportRestored() {
  for (BodyHandle h : scene_.restoredBodies()) {
    auto* rb = ResolveAs<Rigidbody>(world_, scene_.bodyUser(h));
    if (!rb || rb->warnedNonFinite_) continue;
    rb->warnedNonFinite_ = true;
    world_.log().Error("physics: Rigidbody on " + EntityPathOf(&rb->entity()) +
                       " lost its position or speed to NaN or infinity in a step; it was put back where it was "
                       "and stopped (said once)");
  }
}

void PhysicsWorld::SyncBodies() {
  for (Rigidbody* rb : bodies_) {
    BodyHandle h = rb->handle_;
    BodyDesc d = DescOf(*rb);
    if (!(d == rb->applied_)) {
      scene_.SetBodyDesc(h, d);
      rb->applied_ = d;
    }
    Transform& t = rb->transform();
    uint64_t v = t.version();
    // A kinematic body is sent its pose in every sync, changed or not, and its velocity fields are
    // not read.
    if (d.kinematic) {
      scene_.MoveKinematic(h, t.position(), t.rotation());
    } else {
      // WriteBack noted the version it left behind. A different one here means something else has
      // moved the transform since, and the body jumps to the new pose.
      if (v != rb->writtenVersion_) scene_.SetBodyPose(h, t.position(), t.rotation());
      if (rb->velocity != rb->syncedVelocity_) {
        scene_.SetLinearVelocity(h, rb->velocity);
        rb->syncedVelocity_ = rb->velocity;
      }
      if (rb->angularVelocity != rb->syncedAngular_) {
        scene_.SetAngularVelocity(h, rb->angularVelocity);
        rb->syncedAngular_ = rb->angularVelocity;
      }
    }
    rb->writtenVersion_ = v;
  }
}

Rigidbody* PhysicsWorld::FindOwner(Entity& e) const {
  // The search starts at the entity itself and climbs, so the nearest body wins. A Rigidbody
  // without a handle is passed over.
  for (Entity* x = &e; x; x = x->parent())
    for (const auto& comp : x->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->handle_) return rb;
  return nullptr;
}

void PhysicsWorld::SyncColliders() {
  collidersPending_ = false;
  for (Collider* c : colliders_) {
    Entity& e = c->entity();
    Transform& t = e.transform();
    uint64_t v = t.version();
    // A collider without a handle counts as moved, so its first sync always works out scale, owner
    // and pose.
    bool moved = v != c->seenVersion_ || !c->handle_;
    Rigidbody* oldOwner = c->owner_.get();
    // Climbing the parents for every collider in each step would be wasteful, so the known owner
    // is kept unless bodies came or went or the transform changed.
    Rigidbody* owner = (ownersDirty_ || moved) ? FindOwner(e) : oldOwner;
    bool reowned = owner != oldOwner;
    Vec3 scale = moved ? t.lossyScale() : c->appliedScale_;
    // Starting from the applied description keeps the old pose when neither the transform nor the
    // owner changed.
    ColliderDesc d = c->applied_;
    // Shape, friction and the other settings are read every time, because changing them does not
    // show in the transform's version.
    d.shape = c->BuildShape(scale);
    d.trigger = c->isTrigger;
    d.layer = e.layer();
    d.friction = c->friction;
    d.restitution = c->bounciness;
    if (moved || reowned) {
      if (owner) {
        // The chain of local poses from the body down: exact, however far from the origin.
        Vec3 p = c->center;
        Quat r(1, 0, 0, 0);
        // The walk stops below the body's own entity, whose position and rotation are the body's
        // pose in the scene.
        for (Entity* x = &e; x && x != &owner->entity(); x = x->parent()) {
          const Transform& xt = x->transform();
          // Each level scales, then rotates, then shifts. A centre of (1, 0, 0) under scale 2 and
          // local position (0, 3, 0), unrotated, becomes (2, 3, 0).
          p = xt.localPosition() + xt.localRotation() * (xt.localScale() * p);
          r = xt.localRotation() * r;
        }
        // The body's pose in the scene carries no scale, so its entity's scale is multiplied in
        // here: scale 2 turns (2, 3, 0) into (4, 6, 0).
        d.position = p * owner->transform().lossyScale();
        d.rotation = glm::normalize(r);
      } else {
        // Without a body the pose is in world space.
        d.position = t.TransformPoint(c->center);
        d.rotation = t.rotation();
      }
    }
    BodyHandle bodyHandle = owner ? owner->handle_ : BodyHandle{};
    if (!c->handle_) {
      c->handle_ = scene_.CreateCollider(d, bodyHandle, Pack(c->id()));
    } else {
      const ColliderDesc& a = c->applied_;
      // This call already carries the new pose, which is why SetColliderPose below is left out for
      // a collider that changed owner.
      if (reowned) scene_.SetColliderBody(c->handle_, bodyHandle, d.position, d.rotation);
      // The full description includes pose and layer, so the narrower calls are needed only when
      // nothing in this test differs.
      if (!SameShape(a.shape, d.shape) || a.trigger != d.trigger || a.friction != d.friction ||
          a.restitution != d.restitution) {
        scene_.SetColliderDesc(c->handle_, d);
      } else {
        if (!reowned && !SamePose(a.position, a.rotation, d.position, d.rotation))
          scene_.SetColliderPose(c->handle_, d.position, d.rotation);
        if (a.layer != d.layer) scene_.SetColliderLayer(c->handle_, d.layer);
      }
    }
    c->applied_ = d;
    c->owner_ = owner;
    c->seenVersion_ = v;
    c->appliedScale_ = scale;
  }
  // Cleared after the loop, because every collider in it reads the flag.
  ownersDirty_ = false;
}

void PhysicsWorld::SyncJoints() {
  // Walks a copy, so the loop does not depend on joints_ staying unchanged while it runs.
  for (HingeJoint* j : std::vector<HingeJoint*>(joints_)) {
    if (j->broken_ || !j->IsActiveAndEnabled()) continue;
    // The joint gave its entity a body when it was added; without one (removed since,
    // or going with the joint) it holds nothing.
    Rigidbody* rb = j->entity().GetComponent<Rigidbody>();
    if (!rb || !rb->handle_) {
      if (j->handle_) scene_.DestroyJoint(j->handle_);
      j->handle_ = {};
      j->built_ = {};
      continue;
    }
    Rigidbody* cb = j->connectedBody.get();
    HingeJoint::Built want;
    want.body = rb->handle_;
    // A joint with no connected body, with one that has no handle, or with its own body hinges to
    // the world.
    want.connected = cb && cb->handle_ && cb != rb ? cb->handle_ : BodyHandle{};
    Vec3 scale = j->transform().lossyScale();
    // The anchor is given in the entity's scaled space, while the scene's bodies have no scale:
    // (1, 0, 0) under scale 2 becomes (2, 0, 0).
    want.anchor = j->anchor * scale;
    want.axis = j->axis;
    want.useLimits = j->useLimits;
    want.limits = j->limits;
    want.breakForce = j->breakForce;
    want.breakTorque = j->breakTorque;
    want.enableCollision = j->enableCollision;
    bool lost = j->handle_ && scene_.jointBroken(j->handle_);
    // Only an unchanged joint that the scene still holds is kept. Any difference in want leads to
    // a full rebuild, so a new setting must be added to Built as well or its changes go unnoticed.
    if (j->handle_ && !lost && want == j->built_) continue;
    if (j->handle_) scene_.DestroyJoint(j->handle_);
    HingeDesc h;
    h.body = want.body;
    h.connected = want.connected;
    h.anchor = want.anchor;
    h.axis = want.axis;
    h.useLimits = want.useLimits;
    h.minAngle = want.limits.min;
    h.maxAngle = want.limits.max;
    h.bounciness = want.limits.bounciness;
    h.breakForce = want.breakForce;
    h.breakTorque = want.breakTorque;
    h.enableCollision = want.enableCollision;
    j->handle_ = scene_.CreateHinge(h, Pack(j->id()));
    j->built_ = want;
  }
}

void PhysicsWorld::WriteBack() {
  std::vector<std::pair<int, Rigidbody*>> moving;
  for (Rigidbody* rb : bodies_)
    if (!rb->applied_.kinematic) moving.emplace_back(Depth(rb->entity()), rb);
  // Parents go first, because moving a parent carries its children along and would shift a child
  // already written. Bodies of equal depth keep their order of registration.
  std::stable_sort(moving.begin(), moving.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, rb] : moving) {
    (void)depth;
    BodyHandle h = rb->handle_;
    // A sleeping body has not moved, so its transform is left alone.
    if (!scene_.IsSleeping(h)) {
      Vec3 p;
      Quat q;
      scene_.GetBodyPose(h, p, q);
      rb->transform().SetPositionAndRotation(p, q);
    }
    // The component's field and its synced copy get the same value, so only a later write by code
    // makes them differ.
    rb->syncedVelocity_ = rb->velocity = scene_.LinearVelocity(h);
    rb->syncedAngular_ = rb->angularVelocity = scene_.AngularVelocity(h);
  }
  // Read after all poses are written, so that none of the writes above looks like a move by code
  // in the next step.
  for (Rigidbody* rb : bodies_) rb->writtenVersion_ = rb->transform().version();
  for (HingeJoint* j : joints_)
    if (j->handle_) j->angle = scene_.HingeAngle(j->handle_);
}

// ---- hooks ------------------------------------------------------------------------------

void PhysicsWorld::CallHooks(Entity& e, const std::function<void(Component&)>& fn) {
  // Ids are gathered first, because a hook may add or remove components and so upset a walk over
  // the live list.
  std::vector<ObjectId> ids;
  ids.reserve(e.components().size());
  for (const auto& c : e.components()) ids.push_back(c->id());
  for (ObjectId id : ids) {
    // Looked up again just before its call: an earlier hook may have destroyed or disabled this
    // component.
    auto* c = dynamic_cast<Component*>(world_.Resolve(id));
    if (!c || !c->IsActiveAndEnabled()) continue;
    // One failing hook is logged and the remaining components still get their call.
    try {
      fn(*c);
    } catch (const std::exception& ex) {
      world_.log().Error(c->typeName() + " on " + EntityPathOf(&c->entity()) +
                         ": physics callback failed: " + ex.what());
    }
  }
}

void PhysicsWorld::DispatchTrigger(PhysicsEvent::Type type, Collider& trigger, Collider& other) {
  auto send = [&](Collider& self, Collider& o) {
    // A hook may destroy the other collider. The Ref then gives null, and the calls still to come
    // for this side do nothing.
    Ref<Collider> otherRef(&o);
    auto fn = [&](Component& c) {
      Collider* target = otherRef.get();
      if (!target) return;
      if (type == PhysicsEvent::Type::TriggerEnter)
        c.OnTriggerEnter(*target);
      else if (type == PhysicsEvent::Type::TriggerStay)
        c.OnTriggerStay(*target);
      else
        c.OnTriggerExit(*target);
    };
    Entity& e = self.entity();
    Rigidbody* rb = self.owner_.get();
    CallHooks(e, fn);
    // When the body sits on the collider's own entity, its components have been called already and
    // must not hear the event twice.
    if (rb && &rb->entity() != &e) CallHooks(rb->entity(), fn);
  };
  Ref<Collider> otherRef(&other);
  send(trigger, other);
  if (Collider* o = otherRef.get()) send(*o, trigger);
}

void PhysicsWorld::DispatchCollision(const PhysicsEvent& e, Collider& a, Collider& b) {
  // The event is told from a's side, and sign turns it round for b. An impulse of (0, 5, 0)
  // reaches a unchanged and b as (0, -5, 0); a relative velocity of (0, -3, 0) reaches a as (0, 3,
  // 0) and b unchanged.
  auto make = [&](Collider& self, Collider& o, float sign) {
    Collision c;
    c.thisCollider = &self;
    c.collider = &o;
    c.rigidbody = o.owner_.get();
    c.relativeVelocity = -sign * e.relativeVelocity;
    c.impulse = sign * e.impulse;
    c.contacts.reserve(e.contacts.size());
    for (const ContactPointInfo& p : e.contacts)
      c.contacts.push_back({p.point, sign * p.normal, p.separation});
    return c;
  };
  // Both sides are made before any hook runs, so what a's hooks do to owners does not alter what b
  // is told.
  Collision ca = make(a, b, 1.0f);
  Collision cb = make(b, a, -1.0f);
  auto send = [&](Collider& self, const Collision& col) {
    auto fn = [&](Component& c) { c.OnCollisionEnter(col); };
    Entity& en = self.entity();
    Rigidbody* rb = self.owner_.get();
    CallHooks(en, fn);
    if (rb && &rb->entity() != &en) CallHooks(rb->entity(), fn);
  };
  Ref<Collider> ra(&a), rb(&b);
  send(a, ca);
  // The second side's Collision points at both colliders, so it is sent only if both outlived the
  // first side's hooks.
  if (ra.get() && rb.get()) send(b, cb);
}

void PhysicsWorld::Dispatch() {
  // A copy, because hooks can change the scene while the events are being handed out.
  std::vector<PhysicsEvent> events = scene_.events();
  for (const PhysicsEvent& e : events) {
    switch (e.type) {
      case PhysicsEvent::Type::TriggerEnter:
      case PhysicsEvent::Type::TriggerStay:
      case PhysicsEvent::Type::TriggerExit: {
        // Resolved event by event, not all up front, since a hook for an earlier event may have
        // removed either collider.
        Collider* a = ResolveAs<Collider>(world_, e.a);
        Collider* b = ResolveAs<Collider>(world_, e.b);
        if (a && b) DispatchTrigger(e.type, *a, *b);
        break;
      }
      case PhysicsEvent::Type::CollisionEnter: {
        Collider* a = ResolveAs<Collider>(world_, e.a);
        Collider* b = ResolveAs<Collider>(world_, e.b);
        if (a && b) DispatchCollision(e, *a, *b);
        break;
      }
      case PhysicsEvent::Type::JointBreak: {
        HingeJoint* j = ResolveAs<HingeJoint>(world_, e.a);
        if (!j) break;
        // Set before anything else so that SyncJoints does not build the joint again.
        j->broken_ = true;
        if (j->handle_) scene_.DestroyJoint(j->handle_);
        j->handle_ = {};
        float force = e.force;
        CallHooks(j->entity(), [force](Component& c) { c.OnJointBreak(force); });
        // The component is destroyed only after the hooks, so they run while it still belongs to
        // its entity.
        world_.Destroy(j);
        break;
      }
    }
  }
}

// ---- queries ----------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, bool hitTriggers) {
  // Only registering a component, or removing a body, sets this flag. A transform moved by code
  // since the last sync is not seen by the ray until the next one.
  if (collidersPending_) Sync();
  RayHitInfo h;
  if (!scene_.Raycast(origin, direction, maxDistance, h, layerMask, hitTriggers)) return false;
  Collider* c = ResolveAs<Collider>(world_, h.collider);
  if (!c) return false;
  // The caller's hit is written only on success; when the result is false it keeps what it held.
  hit.collider = c;
  // Null for a collider that has no body.
  hit.rigidbody = c->owner_.get();
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.distance;
  return true;
}

}  // namespace kc
