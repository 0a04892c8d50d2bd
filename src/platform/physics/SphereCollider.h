// A sphere centred on `center`; the largest axis of the entity's scale scales it.
#pragma once

#include "platform/physics/Collider.h"

namespace kc {

class SphereCollider : public Collider {
 public:
  static void Describe(Schema<SphereCollider>& s);
  float radius = 0.5f;  // metres
  ShapeDesc BuildShape(const Vec3& scale) override;
};

}  // namespace kc
