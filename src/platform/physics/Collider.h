// Base of the shapes that take part in physics. A collider belongs to the nearest
// Rigidbody on its entity or above it and moves with that body; without one it is static
// and follows its own transform. A trigger reports overlaps instead of pushing back.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/Rigidbody.h"

namespace kc {

class PhysicsWorld;

class Collider : public Component {
 public:
  static void Describe(Schema<Collider>& s);

  bool isTrigger = false;
  Vec3 center{0, 0, 0};   // in the entity's space (scaled)
  float friction = 0.6f;  // 0..1
  float bounciness = 0;   // 0..1

  // The body it moves with, or null.
  Rigidbody* attachedRigidbody() const;
  // False when its data could not make a shape (a bad mesh): it touches nothing.
  bool valid() const;

  // The shape for an entity of this world scale, in the collider's own space.
  virtual ShapeDesc BuildShape(const Vec3& scale) = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics_ = nullptr;
  ColliderHandle handle_;
  Ref<Rigidbody> owner_;
  uint64_t seenVersion_ = 0;
  ColliderDesc applied_;
  Vec3 appliedScale_{0};
  bool registered_ = false;
};

}  // namespace kc
