/*
 * Turns a box's size and the entity's scale into a shape description.
 */
#include "platform/physics/BoxCollider.h"

namespace kc {

KC_COMPONENT(BoxCollider);

void BoxCollider::Describe(Schema<BoxCollider>& s) {
  s.Inherit<Collider>();
  s.Field("size", &BoxCollider::size).Unit("metres");
}

ShapeDesc BoxCollider::BuildShape(const Vec3& scale) {
  ShapeDesc d;
  d.type = ShapeType::Box;
  // A mirrored scale still gives positive extents: size 2 at scale -3 makes 3.
  d.halfExtents = glm::abs(size * scale) * 0.5f;
  return d;
}

}  // namespace kc
