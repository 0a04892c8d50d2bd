/*
 * Describes a height grid to the physics code as a scaled copy that is cached between calls.
 * BuildShape makes a new copy when a size, the spacing, the scale or revision_ differs from what
 * the last one was built with, and otherwise hands out the same shared pointer. Comparing sizes
 * does not reveal changed height values, so SetHeights raises revision_ to force a rebuild.
 */
#include "platform/physics/TerrainCollider.h"

namespace kc {

KC_COMPONENT(TerrainCollider);

void TerrainCollider::Describe(Schema<TerrainCollider>& s) {
  s.Inherit<Collider>();
  s.Field("samplesX", &TerrainCollider::samplesX);
  s.Field("samplesZ", &TerrainCollider::samplesZ);
  s.Field("spacing", &TerrainCollider::spacing).Unit("metres");
  s.Field("heights", &TerrainCollider::heights).Unit("metres");
}

void TerrainCollider::SetHeights(int newSamplesX, int newSamplesZ, std::vector<float> newHeights) {
  samplesX = newSamplesX;
  samplesZ = newSamplesZ;
  heights = std::move(newHeights);
  ++revision_;
}

ShapeDesc TerrainCollider::BuildShape(const Vec3& scale) {
  if (!built_ || builtRevision_ != revision_ || builtScale_ != scale || builtX_ != samplesX ||
      builtZ_ != samplesZ || builtCount_ != heights.size() || builtSpacing_ != spacing) {
    auto data = std::make_shared<HeightFieldData>();
    data->samplesX = samplesX;
    data->samplesZ = samplesZ;
    // spacing.y runs along Z, so it takes scale.z: spacing (2, 2) under scale (1, 3, 0.5) becomes
    // (2, 1).
    data->spacing = Vec2(spacing.x * scale.x, spacing.y * scale.z);
    data->heights.reserve(heights.size());
    for (float h : heights) data->heights.push_back(h * scale.y);
    built_ = std::move(data);
    builtRevision_ = revision_;
    builtScale_ = scale;
    builtX_ = samplesX;
    builtZ_ = samplesZ;
    builtCount_ = heights.size();
    builtSpacing_ = spacing;
  }
  ShapeDesc d;
  d.type = ShapeType::HeightField;
  d.heightField = built_;
  return d;
}

}  // namespace kc
