/*
 * Turns a capsule's radius, height and direction into a scaled shape description.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace kc {

KC_COMPONENT(CapsuleCollider);

void CapsuleCollider::Describe(Schema<CapsuleCollider>& s) {
  s.Inherit<Collider>();
  s.Field("radius", &CapsuleCollider::radius).Unit("metres");
  s.Field("height", &CapsuleCollider::height).Unit("metres");
  s.Field("direction", &CapsuleCollider::direction);
}

ShapeDesc CapsuleCollider::BuildShape(const Vec3& scale) {
  ShapeDesc d;
  d.type = ShapeType::Capsule;
  int axis = std::clamp(direction, 0, 2);
  Vec3 a = glm::abs(scale);
  float along = a[axis];
  // A capsule's section stays round, so the larger of the two cross scales is used for both.
  float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
  d.axis = axis;
  d.radius = std::abs(radius) * across;
  // Two radii is the least height, a sphere: radius 0.5 with height 0.4 gives 1.
  d.height = std::max(std::abs(height) * along, 2 * d.radius);
  return d;
}

}  // namespace kc
