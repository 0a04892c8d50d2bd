// Colliders: made, changed, moved between bodies and the static world, and their layers.
// A solid collider on a body is a child of the body's compound shape (and waits for the
// body's rebuild); a static one or a trigger is a Bullet object of its own.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Assert.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSceneImpl.h"

namespace kc {

// Registers the collider, builds its shape, then attaches it, in that order because AttachCollider
// needs the shape and the body. An empty body handle makes a static collider; a non-empty one that
// finds nothing gives back an empty handle. A shape that cannot be built still yields a live
// handle, for which colliderValid is false.
ColliderHandle PhysicsScene::CreateCollider(const ColliderDesc& desc, BodyHandle bodyHandle, uint64_t user) {
  KC_ASSERT_MSG(!inStep_, "colliders are made between steps");
  SceneBody* body = Find(bodyHandle);
  if (bodyHandle && !body) {
    if (warn) warn("physics: a collider cannot be made on a body that is gone");
    return {};
  }
  auto c = std::make_unique<SceneCollider>();
  c->scene = this;
  c->desc = desc;
  c->user = user;
  // CollectPairs puts the lower number first in a solid pair, so a pair has the same key in each
  // step.
  c->seq = nextSeq_++;
  c->body = body;
  SaneColliderDesc(c->desc);
  SceneCollider* raw = c.get();
  raw->handle = colliders_.Add(std::move(c));
  RebuildColliderShape(*raw);
  AttachCollider(*raw);
  return raw->handle;
}

void PhysicsScene::DestroyCollider(ColliderHandle h) {
  KC_ASSERT_MSG(!inStep_, "colliders are removed between steps");
  SceneCollider* c = Find(h);
  if (!c) return;
  // Must come before the removal: the pair lists hold raw pointers, and the exit events read the
  // user value of both colliders.
  DropPairsOf(c, true);
  DetachCollider(*c);
  // A body's compound may still point at the shape until its rebuild: do it now.
  if (c->body && c->body->dirty) RebuildBody(*c->body);
  colliders_.Remove(h);
}

bool PhysicsScene::alive(ColliderHandle c) const { return Find(c) != nullptr; }

void PhysicsScene::SetColliderDesc(ColliderHandle h, const ColliderDesc& desc) {
  SceneCollider* c = Find(h);
  if (!c) return;
  SceneBody* body = c->body;
  // Detach while the old desc is in place, because desc.trigger chooses which of the body's lists
  // is searched.
  DetachCollider(*c);
  if (body && body->dirty) RebuildBody(*body);  // drop the old shape from the compound first
  c->desc = desc;
  SaneColliderDesc(c->desc);
  RebuildColliderShape(*c);
  AttachCollider(*c);
}

const ColliderDesc& PhysicsScene::colliderDesc(ColliderHandle h) const {
  SceneCollider* c = Find(h);
  return c ? c->desc : impl_->noCollider;
}

BodyHandle PhysicsScene::colliderBody(ColliderHandle h) const {
  SceneCollider* c = Find(h);
  return c && c->body ? c->body->handle : BodyHandle{};
}

// A live collider can still be invalid, when its shape failed to build.
bool PhysicsScene::colliderValid(ColliderHandle h) const {
  SceneCollider* c = Find(h);
  return c && c->shape.bt != nullptr;
}

void PhysicsScene::SetColliderBody(ColliderHandle h, BodyHandle bodyHandle, const Vec3& position,
                                   const Quat& rotation) {
  SceneCollider* c = Find(h);
  if (!c) return;
  SceneBody* body = Find(bodyHandle);
  if (bodyHandle && !body) {
    if (warn) warn("physics: a collider cannot move to a body that is gone");
    return;
  }
  MoveCollider(*c, body, position, rotation);
}

// The pose is relative to the new body, or to the world when body is null. The old body is rebuilt
// before c.body changes, so its compound lets go of the shape before that is replaced. A bad
// position or rotation keeps its old value without spoiling the other.
void PhysicsScene::MoveCollider(SceneCollider& c, SceneBody* body, const Vec3& position,
                                const Quat& rotation) {
  SceneBody* old = c.body;
  DetachCollider(c);
  if (old && old->dirty) RebuildBody(*old);
  c.body = body;
  if (Finite(position)) c.desc.position = position;
  if (Usable(rotation)) c.desc.rotation = rotation;
  // A mesh is exact when static and a hull when moving; a height field only ever static.
  bool wasMesh = c.desc.shape.type == ShapeType::Mesh || c.desc.shape.type == ShapeType::HeightField;
  // Needs the new c.body, which decides whether the shape is built as moving.
  if (wasMesh) RebuildColliderShape(c);
  AttachCollider(c);
}

// Takes one of three routes: a static collider moves its own Bullet object, a trigger on a body is
// placed with the body's followers, and a solid child is moved in the compound. An unusable
// position or rotation rejects the whole pose.
void PhysicsScene::SetColliderPose(ColliderHandle h, const Vec3& position, const Quat& rotation) {
  SceneCollider* c = Find(h);
  if (!c || !Finite(position) || !Usable(rotation)) return;
  c->desc.position = position;
  c->desc.rotation = rotation;
  if (!c->body) {
    if (c->object) {
      c->object->setWorldTransform(MakeTransform(position, rotation) * c->shape.offset);
      // Refreshes the bounding box now, so that a query before the next step finds the new place.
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
  // Child transforms are relative to the shifted centre of mass: with comShift at (0, 1, 0), no
  // rotation and no offset, a collider at (0, 3, 0) becomes a child at (0, 2, 0).
  b.compound->updateChildTransform(
      c->childIndex, b.comShift.inverse() * MakeTransform(position, rotation) * c->shape.offset);
}

void PhysicsScene::SetColliderLayer(ColliderHandle h, int layer) {
  SceneCollider* c = Find(h);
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

// ---- inside -----------------------------------------------------------------------------

// Numbers Bullet cannot use become the defaults; the layer is one of the 32.
void PhysicsScene::SaneColliderDesc(ColliderDesc& d) {
  // The clamp also keeps the shift 1u << layer defined.
  d.layer = std::clamp(d.layer, 0, CollisionMatrix::kLayers - 1);
  if (!Finite(d.position)) d.position = Vec3(0);
  if (!Usable(d.rotation)) d.rotation = Quat(1, 0, 0, 0);
  if (!std::isfinite(d.friction)) d.friction = ColliderDesc{}.friction;
  if (!std::isfinite(d.restitution)) d.restitution = ColliderDesc{}.restitution;
}

void PhysicsScene::RebuildColliderShape(SceneCollider& c) {
  // Static colliders and those on kinematic bodies both count as not moving.
  bool moving = c.body && !c.body->desc.kinematic;
  std::string why;
  BuildColliderShape(c.desc.shape, moving, c.shape, why);
  if (!c.shape.bt) {
    if (warn) warn("physics: " + (nameOf ? nameOf(c.user) + ": " : std::string()) + why + "; the collider touches nothing");
    return;
  }
  // The compound-child pair callbacks find the collider through its shape.
  c.shape.bt->setUserPointer(&c);
}

void PhysicsScene::AddColliderObject(SceneCollider& c) {
  btDiscreteDynamicsWorld& w = impl_->world;
  if (!c.shape.bt) return;
  if (!c.object) c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(c.shape.bt.get());
  // Set before the object enters the world, because OverlapFilter refuses an object without it.
  o.setUserPointer(&c.obj);
  int flags = 0;
  // Bullet still makes contact manifolds for such an object but does not push; CollectPairs reads
  // the overlaps from them.
  if (c.desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o.setCollisionFlags(flags);
  // Bullet multiplies the two frictions by default, so roots give the geometric mean: 0.4 against
  // 0.9 gives 0.6, and 0.5 against 0.5 stays 0.5. Negative values become 0 before the root.
  o.setFriction(std::sqrt(std::max(0.0f, c.desc.friction)));
  o.setRestitution(std::sqrt(std::clamp(c.desc.restitution, 0.0f, 1.0f)));
  if (c.body)
    o.setWorldTransform(c.body->origin() * MakeTransform(c.desc.position, c.desc.rotation) * c.shape.offset);
  else
    o.setWorldTransform(MakeTransform(c.desc.position, c.desc.rotation) * c.shape.offset);
  // Triggers stay awake so that a body resting inside keeps reporting; static solids
  // sleep so that resting bodies cost nothing.
  o.forceActivationState(c.desc.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  // Group and mask let everything through here; the layers are judged by OverlapFilter.
  w.addCollisionObject(&o, 1, -1);
  w.updateSingleAabb(&o);
  c.inWorld = true;
}

void PhysicsScene::RemoveColliderObject(SceneCollider& c) {
  if (c.inWorld && c.object) impl_->world.removeCollisionObject(c.object.get());
  c.inWorld = false;
}

// Fills the SceneObject first, since the filter reads it as soon as the object is added. A solid
// on a body stops at the dirty mark and gets no Bullet object of its own.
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

// Expects c.body and desc.trigger as they were when attached. The caller must rebuild a dirty body
// before the shape is replaced or freed.
void PhysicsScene::DetachCollider(SceneCollider& c) {
  RemoveColliderObject(c);
  if (c.body) {
    auto& list = c.desc.trigger ? c.body->triggers : c.body->solids;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    if (!c.desc.trigger) {
      c.body->dirty = true;
      // Until the rebuild the compound still holds the shape; keep the mapping sane.
      auto& kids = c.body->children;
      // Nulling instead of erasing keeps the indices: [A, B, C] without B is [A, null, C], so
      // child 2 is still C.
      std::replace(kids.begin(), kids.end(), &c, static_cast<SceneCollider*>(nullptr));
    }
  }
  c.childIndex = -1;
}

// ---- layers -----------------------------------------------------------------------------

void PhysicsScene::UpdateFilterData(SceneBody& b) {
  // The body gets the union of its children's layers: layers 0 and 3 give 1 | 8 = 9. That is only
  // the coarse test; ChildPairAllowed then checks each child pair. The loop cannot take the null
  // entries DetachCollider leaves, so rebuild first.
  b.obj.layerBits = 0;
  b.obj.collideMask = 0;
  for (SceneCollider* c : b.children) {
    b.obj.layerBits |= 1u << c->desc.layer;
    b.obj.collideMask |= layers_.MaskOf(c->desc.layer);
  }
}

void PhysicsScene::RefreshProxies(SceneBody& b) {
  btDiscreteDynamicsWorld& w = impl_->world;
  // Renewing the proxy makes Bullet drop its cached pairs and ask the filter again.
  if (b.inWorld) w.refreshBroadphaseProxy(b.rb.get());
  for (SceneCollider* c : b.triggers)
    if (c->inWorld) w.refreshBroadphaseProxy(c->object.get());
  // Woken so that a sleeping body does not stay resting on something it no longer collides with.
  if (!b.desc.kinematic) b.rb->activate(true);
}

void PhysicsScene::RefreshAllProxies() {
  for (SceneCollider* c : colliders_) {
    c->obj.layerBits = 1u << c->desc.layer;
    c->obj.collideMask = layers_.MaskOf(c->desc.layer);
  }
  for (SceneBody* b : bodies_) {
    UpdateFilterData(*b);
    RefreshProxies(*b);
  }
  // Only the static world is left; triggers on bodies were renewed by RefreshProxies.
  for (SceneCollider* c : colliders_)
    if (c->inWorld && !c->body) impl_->world.refreshBroadphaseProxy(c->object.get());
  appliedLayersVersion_ = layers_.version();
}

}  // namespace kc
