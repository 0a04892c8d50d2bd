// Triangle meshes: built-in primitives sized like the usual engine ones (cube 1 m, sphere
// 1 m across, cylinder and capsule 2 m tall, plane 10 x 10 m facing up, quad 1 x 1 m
// facing -Z) and simple files for generated car bodies: JSON
//   {"vertices": [x,y,z, ...], "normals": [...], "uv": [u,v, ...], "triangles": [i, ...]}
// or Wavefront OBJ (v, vt, vn, f). Triangles wind clockwise seen from the front, and
// cross(b - a, c - a) points out of the front face.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Types.h"
#include "platform/render/GpuLink.h"

namespace kc {

class World;

enum class PrimitiveType { None, Cube, Sphere, Cylinder, Plane, Quad, Capsule };

// "Cube", "Sphere"... (case-insensitive); None when unknown.
PrimitiveType ParsePrimitive(std::string_view name);
const char* PrimitiveName(PrimitiveType t);

struct Bounds {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
};

class Mesh : public Asset {
 public:
  static std::shared_ptr<Mesh> Primitive(PrimitiveType type);

  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<uint32_t> triangles;

  // Checks sizes and indices; false (with why) when the mesh cannot be drawn.
  bool Validate(std::string* error = nullptr) const;
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  // Call after changing the arrays so the GPU copy refreshes.
  void MarkChanged() { ++version_; RecalculateBounds(); }
  uint64_t version() const { return version_; }
  PrimitiveType primitive() const { return primitive_; }

  std::string Describe() const override;
  mutable GpuLink gpu;

 private:
  Bounds bounds_;
  uint64_t version_ = 1;
  PrimitiveType primitive_ = PrimitiveType::None;
};

// Parses mesh text (JSON when it starts with '{', else OBJ); throws with a reason.
std::shared_ptr<Mesh> ParseMesh(const std::string& text, const std::string& where);
std::shared_ptr<Asset> LoadMeshAsset(World& world, const std::string& path, const std::string& fullPath);
std::shared_ptr<Asset> MeshPlaceholderAsset(World& world);

}  // namespace kc
