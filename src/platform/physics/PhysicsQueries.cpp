// Rays against the scene: the nearest collider hit, by layer, with or without triggers,
// blind to one body if asked (a car's wheels do not see the car).
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsSceneImpl.h"

namespace kc {

namespace {

// Rays are cut at this length (metres): longer ones lose precision in Bullet.
constexpr float kMaxRayLength = 1e6f;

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
  // A body is one object of many colliders: the layer test is per collider, here.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    auto* so = static_cast<const SceneObject*>(r.m_collisionObject->getUserPointer());
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    SceneCollider* c = so ? ColliderOf(*so, index) : nullptr;
    if (!c || !((1u << c->desc.layer) & mask)) return m_closestHitFraction;
    hitCollider = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

}  // namespace

bool PhysicsScene::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHitInfo& hit,
                           uint32_t layerMask, bool hitTriggers, BodyHandle ignore) {
  // Inside the step (a vehicle's rays) the scene is as Bullet has it; outside, changes
  // made since are applied first.
  if (!inStep_) Flush();
  if (!Finite(origin) || !Finite(direction) || glm::length(direction) < 1e-9f || !(maxDistance > 0))
    return false;
  float len = std::min(std::isfinite(maxDistance) ? maxDistance : kMaxRayLength, kMaxRayLength);
  Vec3 dir = glm::normalize(direction);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
  RayCallback cb(from, to);
  // The default (sub-simplex) cast misses large boxes such as a flat ground.
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  cb.mask = layerMask;
  cb.triggers = hitTriggers;
  cb.ignore = Find(ignore);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hitCollider) return false;
  hit.collider = cb.hitCollider->user;
  hit.body = cb.hitCollider->body ? cb.hitCollider->body->handle : BodyHandle{};
  hit.point = FromBt(cb.m_hitPointWorld);
  hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * len;
  return true;
}

}  // namespace kc
