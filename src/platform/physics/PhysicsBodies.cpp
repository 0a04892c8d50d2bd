// Bodies: made and removed, rebuilt from their colliders (centre of mass, mass and
// inertia), posed, and pushed by forces.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Assert.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSceneImpl.h"

namespace kc {

namespace {

// A kinematic body moved further than this in one step is teleported, not swept (metres).
constexpr float kKinematicJump = 5.0f;
// Below these speeds (metres and radians per second) a resting body may fall asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// A moving body needs some inertia on every axis.
constexpr float kMinInertia = 1e-6f;
// What a number that is not finite stands in for.
constexpr float kDefaultMass = 1;  // kilograms
constexpr float kDefaultLinearDamping = 0;
constexpr float kDefaultAngularDamping = 0.05f;
// The inertia per kilogram of a body with no shape.
constexpr float kShapelessInertia = 0.1f;

// Both halves are needed: the flag keeps Bullet's world from writing its own gravity into the
// body, and setGravity replaces the value the body already holds.
void ApplyGravitySwitch(btRigidBody& rb, bool useGravity, const Vec3& gravity) {
  if (useGravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(ToBt(gravity));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
}

void ApplyDampingAndFactors(btRigidBody& rb, const BodyDesc& d) {
  rb.setDamping(d.linearDamping, d.angularDamping);  // in 0..1 (SaneBodyDesc)
  rb.setLinearFactor(ToBt(d.linearFactor));
  rb.setAngularFactor(ToBt(d.angularFactor));
}

// Bullet stores the inverse mass, which is 0 for a kinematic body; that comes back as mass 0
// instead of a division by zero.
float MassOf(const btRigidBody& rb) {
  float inv = rb.getInvMass();
  return inv > 0 ? 1.0f / inv : 0.0f;
}

// Volume-weighted centre of the solid shapes, or as given; in the body's origin space.
btVector3 CenterOfMass(const SceneBody& b) {
  const BodyDesc& d = b.desc;
  btVector3 com(0, 0, 0);
  if (d.automaticCenterOfMass) {
    float total = 0;
    for (SceneCollider* c : b.solids) {
      if (!c->shape.bt) continue;
      btVector3 centre =
          MakeTransform(c->desc.position, c->desc.rotation) * (c->shape.offset * c->shape.localCenter);
      // Volumes 1 at x = 0 and 3 at x = 2 sum to 6, and divided by the total of 4 put the centre
      // at x = 1.5.
      com += centre * c->shape.volume;
      total += c->shape.volume;
    }
    // With no volume to weigh by, the centre falls back to the body's origin.
    com = total > 0 ? com / total : btVector3(0, 0, 0);
  } else if (Finite(d.centerOfMass)) {
    com = ToBt(d.centerOfMass);
  }
  return com;
}

// Children share the mass by volume; their inertias are moved to the centre of mass by
// parallel axes. The diagonal is what Bullet takes.
btVector3 Inertia(const SceneBody& b, const btCompoundShape& compound, float mass) {
  float total = 0;
  for (SceneCollider* c : b.children) total += c->shape.volume;
  btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    // Relies on b.children having the same order as the compound's child shapes; RebuildBody fills
    // the two together.
    SceneCollider* c = b.children[i];
    // A 6 kg body with volumes 1 and 2 splits into 2 kg and 4 kg. When the volumes add up to
    // nothing, the children share the mass equally.
    float mi = total > 0 ? mass * c->shape.volume / total : mass / b.children.size();
    btVector3 li(0, 0, 0);
    c->shape.bt->calculateLocalInertia(mi, li);
    const btTransform& t = compound.getChildTransform(i);
    btMatrix3x3 diag(li.x(), 0, 0, 0, li.y(), 0, 0, 0, li.z());
    // Turns the child's own diagonal inertia into the axes of the compound.
    btMatrix3x3 rot = t.getBasis() * diag * t.getBasis().transpose();
    btVector3 p = t.getOrigin();
    btScalar p2 = p.length2();
    // Parallel axes: 2 kg at (3, 0, 0) adds nothing about X and 2 * 9 = 18 about Y and about Z.
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) tensor[r][k] += rot[r][k] + mi * ((r == k ? p2 : 0) - p[r] * p[k]);
  }
  btVector3 inertia;
  if (b.children.empty())
    inertia = btVector3(kShapelessInertia, kShapelessInertia, kShapelessInertia) * mass;
  else
    inertia = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
  // The floor keeps the inverse inertia finite when a shape has no extent about some axis.
  inertia.setMax(btVector3(kMinInertia, kMinInertia, kMinInertia));
  return inertia;
}

// Keeps the first message only, and does nothing when the caller passed no string.
void Note(std::string* why, const std::string& text) {
  if (why && why->empty()) *why = text;
}

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

float SaneDamping(float v, float fallback, const char* name, std::string* why) {
  // This test comes first because a NaN compares false with both limits and would pass the range
  // check below.
  if (!std::isfinite(v)) {
    Note(why, std::string(name) + " " + Num(v) + " is not a number; using " + Num(fallback));
    return fallback;
  }
  if (v < 0 || v > 1) {
    const float c = std::clamp(v, 0.0f, 1.0f);
    Note(why, std::string(name) + " " + Num(v) + " is outside 0..1; using " + Num(c));
    return c;
  }
  return v;
}

}  // namespace

// Gives back a copy with the mass, damping and centre of mass brought into range. why ends up
// holding the first correction made, or empty when there was none. CreateBody and SetBodyDesc both
// pass their input through here, so the code that builds bodies can use these values without
// checking them again.
BodyDesc SaneBodyDesc(const BodyDesc& in, std::string* why) {
  BodyDesc d = in;
  if (why) why->clear();
  if (!std::isfinite(d.mass)) {
    Note(why, "mass " + Num(d.mass) + " is not a number; using " + Num(kDefaultMass) + " kg");
    d.mass = kDefaultMass;
  } else if (d.mass < kMinBodyMass || d.mass > kMaxBodyMass) {
    const float c = std::clamp(d.mass, kMinBodyMass, kMaxBodyMass);
    Note(why, "mass " + Num(d.mass) + " kg is outside " + Num(kMinBodyMass) + ".." + Num(kMaxBodyMass) +
                  " kg; using " + Num(c));
    d.mass = c;
  }
  d.linearDamping = SaneDamping(d.linearDamping, kDefaultLinearDamping, "drag", why);
  d.angularDamping = SaneDamping(d.angularDamping, kDefaultAngularDamping, "angular drag", why);
  if (!d.automaticCenterOfMass && !Finite(d.centerOfMass)) {
    Note(why, "the centre of mass is not finite; using the automatic one");
    d.automaticCenterOfMass = true;
    // A NaN left here would compare unequal to itself, and SetBodyDesc would then see a structural
    // change on each call.
    d.centerOfMass = Vec3(0);
  }
  return d;
}

BodyHandle PhysicsScene::CreateBody(const BodyDesc& descIn, const Vec3& position, const Quat& rotation,
                                    uint64_t user) {
  KC_ASSERT_MSG(!inStep_, "bodies are made between steps");
  const BodyDesc desc = SaneBodyDesc(descIn);
  auto b = std::make_unique<SceneBody>();
  b->desc = desc;
  b->user = user;
  b->compound = std::make_unique<btCompoundShape>(true, 0);
  // The mass and inertia of 1 only fill the constructor; RebuildBody sets the real ones before the
  // handle is returned.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b->compound.get(), btVector3(1, 1, 1));
  b->rb = std::make_unique<btRigidBody>(info);
  // Lets code that meets the Bullet object find its SceneObject, and through owner the body
  // record.
  b->rb->setUserPointer(&b->obj);
  b->obj.kind = SceneObject::Kind::Body;
  b->obj.owner = b.get();
  // The pose goes in before RebuildBody, which reads the origin back and keeps it. A position or
  // rotation that is not usable becomes zero or identity.
  b->rb->setWorldTransform(
      MakeTransform(Finite(position) ? position : Vec3(0), Usable(rotation) ? rotation : Quat(1, 0, 0, 0)));
  SceneBody* raw = b.get();
  // The raw pointer stays good after the move, since only ownership of the record changes hands.
  raw->handle = bodies_.Add(std::move(b));
  RebuildBody(*raw);
  return raw->handle;
}

// Everything that points at the body is let go before the record is freed: first the actions, then
// the joints, then the colliders, and last the rigid body's place in the world. A handle that
// finds no body is ignored.
void PhysicsScene::DestroyBody(BodyHandle h) {
  KC_ASSERT_MSG(!inStep_, "bodies are removed between steps");
  SceneBody* b = Find(h);
  if (!b) return;
  for (auto it = actions_.begin(); it != actions_.end();) {
    if (it->first == b) {
      impl_->world.removeAction(it->second);
      it = actions_.erase(it);
    } else {
      ++it;
    }
  }
  // Walks a copy, so that the loop does not depend on b->joints staying unchanged while
  // constraints are removed. The joint records remain, marked detached and with no bodies.
  for (SceneJoint* j : std::vector<SceneJoint*>(b->joints)) {
    RemoveJointConstraint(*j);
    j->detached = true;
    j->body = j->connected = nullptr;
  }
  btTransform origin = b->origin();
  std::vector<SceneCollider*> all = b->solids;
  all.insert(all.end(), b->triggers.begin(), b->triggers.end());
  for (SceneCollider* c : all) {
    // The colliders outlive the body: each is handed over to no body at the world pose it has now,
    // so it stays where it was.
    btTransform world = origin * MakeTransform(c->desc.position, c->desc.rotation);
    MoveCollider(*c, nullptr, FromBt(world.getOrigin()), FromBt(world.getRotation()));
  }
  // Its joints took these links with them: no body may keep a pointer to a freed record.
  KC_ASSERT(b->noCollide.empty());
  if (b->inWorld) impl_->world.removeRigidBody(b->rb.get());
  bodies_.Remove(h);
}

bool PhysicsScene::alive(BodyHandle b) const { return Find(b) != nullptr; }

void PhysicsScene::SetBodyDesc(BodyHandle h, const BodyDesc& descIn) {
  SceneBody* b = Find(h);
  if (!b) return;
  const BodyDesc desc = SaneBodyDesc(descIn);
  const BodyDesc& o = b->desc;
  bool structural = o.kinematic != desc.kinematic || o.mass != desc.mass ||
                    o.automaticCenterOfMass != desc.automaticCenterOfMass ||
                    o.centerOfMass != desc.centerOfMass;
  // o refers to b->desc, so the comparison above has to be done before this assignment.
  b->desc = desc;
  if (structural) {
    // Only marks the body for a rebuild. Damping, gravity and the other settings need no work
    // here, because RebuildBody applies them all from b->desc; until then Mass still reports the
    // old value.
    b->dirty = true;
    return;
  }
  btRigidBody& rb = *b->rb;
  ApplyDampingAndFactors(rb, desc);
  ApplyGravitySwitch(rb, desc.useGravity, gravity_);
  // A kinematic body keeps the state RebuildBody gave it. forceActivationState is needed for the
  // others because Bullet's setActivationState does not leave DISABLE_DEACTIVATION.
  if (!desc.kinematic) {
    if (desc.neverSleep)
      rb.forceActivationState(DISABLE_DEACTIVATION);
    else if (rb.getActivationState() == DISABLE_DEACTIVATION)
      rb.forceActivationState(ACTIVE_TAG);
    rb.activate(true);
  }
}

const BodyDesc& PhysicsScene::bodyDesc(BodyHandle h) const {
  SceneBody* b = Find(h);
  return b ? b->desc : impl_->noBody;
}

uint64_t PhysicsScene::bodyUser(BodyHandle h) const {
  SceneBody* b = Find(h);
  return b ? b->user : 0;
}

// Takes the body out of Bullet and puts it back built from its settings and solid
// colliders, keeping its origin's pose and (unless it was kinematic) its velocity.
void PhysicsScene::RebuildBody(SceneBody& b) {
  btDiscreteDynamicsWorld& w = impl_->world;
  btRigidBody& rb = *b.rb;
  // Pose and velocities are read first, because the centre of mass, the mass and the flags they
  // depend on change below.
  btTransform origin = b.origin();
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
  // A moving body needs the convex hull of a mesh and a kinematic one can use its triangles, so a
  // switch between the two rebuilds the shape. It comes before CenterOfMass and Inertia, which
  // read the shape's volume.
  for (SceneCollider* c : b.solids)
    if (c->desc.shape.type == ShapeType::Mesh && c->shape.convex != (c->desc.shape.convex || dynamic))
      RebuildColliderShape(*c);

  // Bullet puts a body's origin at its centre of mass. comShift leads from the entity's origin to
  // that point and has no rotation.
  b.comShift = btTransform(btQuaternion::getIdentity(), CenterOfMass(b));

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  b.children.clear();
  // Children are placed relative to the centre of mass: with the centre at y = 0.5, a collider at
  // y = 2 goes in at 1.5, before its shape offset.
  btTransform inv = b.comShift.inverse();
  for (SceneCollider* c : b.solids) {
    // Stays -1 for a collider that has no shape and so no child in the compound.
    c->childIndex = -1;
    if (!c->shape.bt) continue;
    compound->addChildShape(inv * MakeTransform(c->desc.position, c->desc.rotation) * c->shape.offset,
                            c->shape.bt.get());
    c->childIndex = static_cast<int>(b.children.size());
    b.children.push_back(c);
  }

  float mass = dynamic ? d.mass : 0.0f;  // in the sane range (SaneBodyDesc)
  btVector3 inertia = dynamic ? Inertia(b, *compound, mass) : btVector3(0, 0, 0);

  // The body must point at the new compound before the next line frees the old one.
  rb.setCollisionShape(compound.get());
  b.compound = std::move(compound);
  rb.setMassProps(mass, inertia);
  // setMassProps marks a body of zero mass as static, so the flags are worked out after it and a
  // kinematic body gets its own flag instead.
  int flags = rb.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  rb.updateInertiaTensor();
  ApplyDampingAndFactors(rb, d);
  rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
  // Bullet multiplies the two objects' values; the square roots make a pair's friction
  // and bounce those of the two colliders' geometric mean.
  if (!b.children.empty()) {
    const ColliderDesc& first = b.children[0]->desc;
    // With frictions 0.25 and 1 the pair gets 0.5 * 1 = 0.5. The body's own values are those of
    // its first child.
    rb.setFriction(std::sqrt(std::max(0.0f, first.friction)));
    rb.setRestitution(std::sqrt(std::clamp(first.restitution, 0.0f, 1.0f)));
  }
  btTransform pose = origin * b.comShift;
  rb.setWorldTransform(pose);
  // Bullet measures a kinematic body's motion from the interpolation transform, so both are set
  // alike and the rebuild does not count as movement.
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
  ApplyGravitySwitch(rb, d.useGravity, gravity_);
  // Bullet wants kinematic bodies kept active, or it stops following the poses they are given.
  if (!dynamic || d.neverSleep)
    rb.forceActivationState(DISABLE_DEACTIVATION);
  else
    rb.forceActivationState(ACTIVE_TAG);
  rb.setDeactivationTime(0);
  b.inWorld = true;
  b.dirty = false;
  // Joint frames are relative to the centre of mass, which may have moved.
  for (SceneJoint* j : b.joints) ApplyJointFrames(*j);
  for (SceneCollider* c : b.triggers) {
    c->obj.dynamic = dynamic;
    c->obj.owner = &b;
  }
  PlaceTriggerFollowers(b);
}

// Triggers on a body are objects of their own that follow it.
void PhysicsScene::PlaceTriggerFollowers(SceneBody& b) {
  if (b.triggers.empty()) return;
  btTransform origin = b.origin();
  for (SceneCollider* c : b.triggers) {
    if (!c->object) continue;
    c->object->setWorldTransform(origin * MakeTransform(c->desc.position, c->desc.rotation) *
                                 c->shape.offset);
    // Brings the broadphase box to the new pose without waiting for the next step.
    if (c->inWorld) impl_->world.updateSingleAabb(c->object.get());
  }
}

// ---- poses and motion -------------------------------------------------------------------

void PhysicsScene::SetBodyPose(BodyHandle h, const Vec3& position, const Quat& rotation) {
  SceneBody* b = Find(h);
  if (!b || !Finite(position) || !Usable(rotation)) return;
  // Callers give the pose of the entity's origin; Bullet wants that of the centre of mass.
  btTransform pose = MakeTransform(position, rotation) * b->comShift;
  btRigidBody& rb = *b->rb;
  rb.setWorldTransform(pose);
  // Setting both transforms makes this a teleport: the body's stored velocity is left as it was
  // and no speed is derived from the jump.
  rb.setInterpolationWorldTransform(pose);
  if (!b->desc.kinematic) rb.activate(true);
  if (b->inWorld) impl_->world.updateSingleAabb(&rb);
  PlaceTriggerFollowers(*b);
}

void PhysicsScene::MoveKinematic(BodyHandle h, const Vec3& position, const Quat& rotation) {
  SceneBody* b = Find(h);
  if (!b || !Finite(position) || !Usable(rotation)) return;
  if (!b->desc.kinematic) return SetBodyPose(h, position, rotation);
  btTransform pose = MakeTransform(position, rotation) * b->comShift;
  btRigidBody& rb = *b->rb;
  // Bullet takes a kinematic body's velocity from the gap between these two transforms, and that
  // is how it pushes others: 0.1 m in a 0.02 s step is 5 m/s. For a jump over the limit the gap is
  // closed first, so nothing is struck at a huge speed.
  if ((pose.getOrigin() - rb.getInterpolationWorldTransform().getOrigin()).length() > kKinematicJump)
    rb.setInterpolationWorldTransform(pose);
  rb.setWorldTransform(pose);
  if (b->inWorld) impl_->world.updateSingleAabb(&rb);
  PlaceTriggerFollowers(*b);
}

// When the handle finds no body, position and rotation are left as they were.
bool PhysicsScene::GetBodyPose(BodyHandle h, Vec3& position, Quat& rotation) const {
  SceneBody* b = Find(h);
  if (!b) return false;
  btTransform origin = b->origin();
  position = FromBt(origin.getOrigin());
  rotation = FromBt(origin.getRotation());
  return true;
}

Vec3 PhysicsScene::LinearVelocity(BodyHandle h) const {
  SceneBody* b = Find(h);
  return b ? FromBt(b->rb->getLinearVelocity()) : Vec3(0);
}

Vec3 PhysicsScene::AngularVelocity(BodyHandle h) const {
  SceneBody* b = Find(h);
  return b ? FromBt(b->rb->getAngularVelocity()) : Vec3(0);
}

void PhysicsScene::SetLinearVelocity(BodyHandle h, const Vec3& v) {
  SceneBody* b = Find(h);
  // A kinematic body takes its velocity from how it is moved, so setting one is refused.
  if (!b || b->desc.kinematic || !Finite(v)) return;
  b->rb->setLinearVelocity(ToBt(v));
  // A sleeping body would keep the new velocity without moving.
  b->rb->activate(true);
}

void PhysicsScene::SetAngularVelocity(BodyHandle h, const Vec3& w) {
  SceneBody* b = Find(h);
  if (!b || b->desc.kinematic || !Finite(w)) return;
  b->rb->setAngularVelocity(ToBt(w));
  b->rb->activate(true);
}

Vec3 PhysicsScene::PointVelocity(BodyHandle h, const Vec3& worldPoint) const {
  SceneBody* b = Find(h);
  if (!b) return Vec3(0);
  const btRigidBody& rb = *b->rb;
  // Bullet takes the offset from the centre of mass and adds the spin's share: turning at 2 rad/s
  // about Y, a point 1 m along X gets -2 m/s along Z.
  return FromBt(rb.getVelocityInLocalPoint(ToBt(worldPoint) - rb.getCenterOfMassPosition()));
}

Vec3 PhysicsScene::WorldCenterOfMass(BodyHandle h) const {
  SceneBody* b = Find(h);
  return b ? FromBt(b->rb->getCenterOfMassPosition()) : Vec3(0);
}

// In the space of the body's origin, not the world's.
Vec3 PhysicsScene::LocalCenterOfMass(BodyHandle h) const {
  SceneBody* b = Find(h);
  return b ? FromBt(b->comShift.getOrigin()) : Vec3(0);
}

float PhysicsScene::Mass(BodyHandle h) const {
  SceneBody* b = Find(h);
  return b ? MassOf(*b->rb) : 0.0f;
}

// Force and Acceleration add up until the step uses them; Impulse and VelocityChange alter the
// velocity at once.
void PhysicsScene::AddForce(BodyHandle h, const Vec3& f, ForceMode mode) {
  SceneBody* b = Find(h);
  if (!b || b->desc.kinematic || !Finite(f)) return;
  btRigidBody& rb = *b->rb;
  btVector3 v = ToBt(f);
  float mass = MassOf(rb);
  switch (mode) {
    case ForceMode::Force:
      rb.applyCentralForce(v);
      break;
    case ForceMode::Acceleration:
      // Multiplied by the mass that Bullet later divides by, so the result does not depend on it.
      rb.applyCentralForce(v * mass);
      break;
    case ForceMode::Impulse:
      rb.applyCentralImpulse(v);
      break;
    case ForceMode::VelocityChange:
      // setLinearVelocity does not apply the linear factor as the calls above do, so it is applied
      // here to keep locked axes still.
      rb.setLinearVelocity(rb.getLinearVelocity() + v * rb.getLinearFactor());
      break;
  }
  rb.activate(true);
}

void PhysicsScene::AddForceAtPosition(BodyHandle h, const Vec3& f, const Vec3& worldPoint, ForceMode mode) {
  SceneBody* b = Find(h);
  if (!b || b->desc.kinematic || !Finite(f) || !Finite(worldPoint)) return;
  btRigidBody& rb = *b->rb;
  // The lever arm runs from the centre of mass in world axes; a zero arm gives no spin.
  btVector3 rel = ToBt(worldPoint) - rb.getCenterOfMassPosition();
  btVector3 v = ToBt(f);
  float mass = MassOf(rb);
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
      // The centre's velocity changes by v whatever the mass, while the spin gained still depends
      // on how the mass is spread.
      rb.applyImpulse(v * mass, rel);
      break;
  }
  rb.activate(true);
}

void PhysicsScene::AddTorque(BodyHandle h, const Vec3& t, ForceMode mode) {
  SceneBody* b = Find(h);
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
      // Inertia is known per local axis and stored inverted. The vector times the basis turns the
      // request into local axes, each part is divided by the inverse inertia, and the result goes
      // back to world axes: 3 rad/s² with an inverse of 0.5 needs a torque of 6. An axis with
      // inverse 0 cannot turn and gets none.
      btVector3 inv = rb.getInvInertiaDiagLocal();
      btVector3 local = v * rb.getWorldTransform().getBasis();
      btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                       inv.z() > 0 ? local.z() / inv.z() : 0);
      rb.applyTorque(rb.getWorldTransform().getBasis() * scaled);
      break;
    }
    case ForceMode::VelocityChange:
      // As with linear velocity, the factor has to be applied by hand here.
      rb.setAngularVelocity(rb.getAngularVelocity() + v * rb.getAngularFactor());
      break;
  }
  rb.activate(true);
}

void PhysicsScene::WakeUp(BodyHandle h) {
  if (SceneBody* b = Find(h)) b->rb->activate(true);
}

// False for a body that is only about to fall asleep, and for a handle that finds none.
bool PhysicsScene::IsSleeping(BodyHandle h) const {
  SceneBody* b = Find(h);
  return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

uint32_t PhysicsScene::BodyCollisionMask(BodyHandle h) const {
  SceneBody* b = Find(h);
  // An empty mask for a missing body means it collides with no layer.
  return b ? b->obj.collideMask : 0;
}

}  // namespace kc
