// Triangles given as a vertex list and three indices per triangle, in the entity's space.
// Static or on a kinematic body it is the exact surface (ground, roads, ramps); on a
// moving body, or with `convex`, it is the convex hull of the vertices.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace kc {

class MeshCollider : public Collider {
 public:
  static void Describe(Schema<MeshCollider>& s);
  std::vector<Vec3> vertices;
  std::vector<int> triangles;
  bool convex = false;

  // Replaces the triangles (the way to change them at run time).
  void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles);
  ShapeDesc BuildShape(const Vec3& scale) override;

 private:
  std::shared_ptr<const MeshShapeData> built_;
  Vec3 builtScale_{0};
  size_t builtVertexCount_ = 0;
  size_t builtIndexCount_ = 0;
  uint64_t revision_ = 0;
  uint64_t builtRevision_ = ~0ull;
};

}  // namespace kc
