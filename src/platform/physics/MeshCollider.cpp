/*
 * Holds a triangle mesh and bakes the entity's scale into a copy for physics, which is kept until
 * the mesh or the scale changes.
 */
#include "platform/physics/MeshCollider.h"

namespace kc {

KC_COMPONENT(MeshCollider);

void MeshCollider::Describe(Schema<MeshCollider>& s) {
  s.Inherit<Collider>();
  s.Field("vertices", &MeshCollider::vertices);
  s.Field("triangles", &MeshCollider::triangles);
  s.Field("convex", &MeshCollider::convex);
}

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
  vertices = std::move(newVertices);
  triangles = std::move(newTriangles);
  // Marks the content as new even when the counts stay the same, which the size checks in
  // BuildShape would miss.
  ++revision_;
}

ShapeDesc MeshCollider::BuildShape(const Vec3& scale) {
  // Lists are compared by size only each step; SetMesh is how content changes.
  if (!built_ || builtRevision_ != revision_ || builtScale_ != scale ||
      builtVertexCount_ != vertices.size() || builtIndexCount_ != triangles.size()) {
    // A new block is made instead of changing the old one, because descriptions returned earlier
    // share that one.
    auto data = std::make_shared<MeshShapeData>();
    data->vertices.reserve(vertices.size());
    for (const Vec3& v : vertices) data->vertices.push_back(v * scale);
    data->indices = triangles;
    built_ = std::move(data);
    builtRevision_ = revision_;
    builtScale_ = scale;
    builtVertexCount_ = vertices.size();
    builtIndexCount_ = triangles.size();
  }
  ShapeDesc d;
  d.type = ShapeType::Mesh;
  d.convex = convex;
  d.mesh = built_;
  return d;
}

}  // namespace kc
