// A capsule along one of the entity's axes (direction 0 X, 1 Y, 2 Z); height is end to
// end, caps included.
#pragma once

#include "platform/physics/Collider.h"

namespace kc {

class CapsuleCollider : public Collider {
 public:
  static void Describe(Schema<CapsuleCollider>& s);
  float radius = 0.5f;  // metres
  float height = 2;     // metres
  int direction = 1;
  ShapeDesc BuildShape(const Vec3& scale) override;
};

}  // namespace kc
