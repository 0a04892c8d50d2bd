/*
 * Turns a radius and the entity's scale into a sphere shape, ignoring the scale's signs: radius
 * 0.5 under scale (1, -3, 2) gives 1.5.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace kc {

KC_COMPONENT(SphereCollider);

void SphereCollider::Describe(Schema<SphereCollider>& s) {
  s.Inherit<Collider>();
  s.Field("radius", &SphereCollider::radius).Unit("metres");
}

ShapeDesc SphereCollider::BuildShape(const Vec3& scale) {
  ShapeDesc d;
  d.type = ShapeType::Sphere;
  Vec3 a = glm::abs(scale);
  d.radius = std::abs(radius) * std::max({a.x, a.y, a.z});
  return d;
}

}  // namespace kc
