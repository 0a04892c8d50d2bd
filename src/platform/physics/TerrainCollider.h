// Ground as a grid of heights: samplesX x samplesZ points `spacing` apart, starting at
// the entity's origin and running along +X and +Z; heights row by row along X. Static
// only.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace kc {

class TerrainCollider : public Collider {
 public:
  static void Describe(Schema<TerrainCollider>& s);
  int samplesX = 0;
  int samplesZ = 0;
  Vec2 spacing{1, 1};          // metres between samples
  std::vector<float> heights;  // metres

  void SetHeights(int newSamplesX, int newSamplesZ, std::vector<float> newHeights);
  ShapeDesc BuildShape(const Vec3& scale) override;

 private:
  std::shared_ptr<const HeightFieldData> built_;
  Vec3 builtScale_{0};
  int builtX_ = -1, builtZ_ = -1;
  size_t builtCount_ = 0;
  Vec2 builtSpacing_{0, 0};
  uint64_t revision_ = 0;
  uint64_t builtRevision_ = ~0ull;
};

}  // namespace kc
