// A box centred on `center`, `size` across, scaled with the entity.
#pragma once

#include "platform/physics/Collider.h"

namespace kc {

class BoxCollider : public Collider {
 public:
  static void Describe(Schema<BoxCollider>& s);
  Vec3 size{1, 1, 1};  // metres, before the entity's scale
  ShapeDesc BuildShape(const Vec3& scale) override;
};

}  // namespace kc
