// Bullet shapes from shape descriptions: boxes, spheres, capsules, triangle meshes (or
// their hulls) and height fields, with the centre and volume that share out a body's
// mass. Bad data makes no shape and says why.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/physics/PhysicsSceneImpl.h"

namespace kc {

namespace {

constexpr float kPi = 3.14159265f;
// Smaller sizes are taken as this (metres): Bullet needs a shape with some extent.
constexpr float kMinSize = 1e-4f;
// A box's collision margin: Bullet's usual 4 cm, or a quarter of its thinnest side.
constexpr float kBoxMargin = 0.04f;
constexpr float kBoxMarginShare = 0.25f;
// A hull's margin (metres), kept small so that it sits close to its points.
constexpr float kHullMargin = 0.01f;

// Boxes, spheres and capsules use their exact formulas; the other types take the volume of the box
// around their bounds. That figure is only an estimate for a hull: a pyramid, for one, fills a
// third of its box.
float ShapeVolume(const ShapeDesc& s, const btCollisionShape& shape) {
  switch (s.type) {
    case ShapeType::Box:
      return 8.0f * std::abs(s.halfExtents.x * s.halfExtents.y * s.halfExtents.z);
    case ShapeType::Sphere:
      return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    case ShapeType::Capsule: {
      float r = s.radius, cyl = std::max(0.0f, s.height - 2 * r);
      // The height counts both caps, so the cylinder is what is left between them. Radius 0.5 and
      // height 2 leave a cylinder of 1 and a volume of about 0.785 + 0.524 = 1.309.
      return kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
    }
    default: {
      btVector3 mn, mx;
      shape.getAabb(btTransform::getIdentity(), mn, mx);
      btVector3 d = mx - mn;
      return std::max(0.0f, d.x() * d.y() * d.z());
    }
  }
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A size a shape may have: finite and at most kMaxShapeSize.
bool SaneSize(float v, const char* what, std::string& why) {
  // NaN and both infinities fail the finite test. A negative size would pass, so callers hand in
  // absolute or positive values.
  if (std::isfinite(v) && v <= kMaxShapeSize) return true;
  why = std::string(what) + " " + Num(v) + " m is outside the " + Num(kMaxShapeSize) + " m a shape may measure";
  return false;
}

// Runs its checks before anything is built, then takes one of two ways: a hull for a moving or
// convex collider, or the triangles themselves for a fixed one. The comma in the returns sets the
// reason and gives back false in one statement.
bool BuildMesh(const ShapeDesc& s, bool moving, ColliderShape& out, std::string& why) {
  const MeshShapeData* m = s.mesh.get();
  if (!m || m->vertices.empty() || m->indices.empty()) return why = "mesh has no triangles", false;
  if (m->indices.size() % 3 != 0) return why = "mesh index count is not a multiple of 3", false;
  // Bullet counts triangles and vertices in int.
  if (m->vertices.size() > static_cast<size_t>(INT32_MAX) || m->indices.size() / 3 > static_cast<size_t>(INT32_MAX))
    return why = "mesh has more than 2147483647 vertices or triangles", false;
  // Bullet follows these indices without a check of its own, so a negative one or one past the end
  // would read outside the vertices.
  for (int i : m->indices)
    if (i < 0 || static_cast<size_t>(i) >= m->vertices.size()) return why = "mesh index out of range", false;
  // Vertices that no triangle uses are checked as well, because the hull is made from all of them.
  for (const Vec3& v : m->vertices) {
    if (!Finite(v)) return why = "mesh vertex is not finite", false;
    if (!SaneSize(std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}), "mesh vertex reach", why)) return false;
  }
  // The hull needs only the points; the indices play no part in it. Bullet's triangle mesh shape
  // is meant for things that stay still, which is why moving forces this way.
  if (s.convex || moving) {
    auto hull = std::make_unique<btConvexHullShape>();
    // With false, Bullet does not work out the bounds again for each point; the one call after the
    // loop does it for all of them.
    for (const Vec3& v : m->vertices) hull->addPoint(ToBt(v), false);
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    out.bt = std::move(hull);
    out.convex = true;
    return true;
  }
  // Bullet reads the triangles where they lie: the shape keeps its own copy.
  out.meshVertices.reserve(m->vertices.size() * 3);
  for (const Vec3& v : m->vertices) out.meshVertices.insert(out.meshVertices.end(), {v.x, v.y, v.z});
  out.meshIndices = m->indices;
  btIndexedMesh im;
  // These pointers lead into the vectors of out, so those must stay unchanged for as long as the
  // shape lives. 36 indices make 12 triangles, each 3 ints from the next.
  im.m_numTriangles = static_cast<int>(out.meshIndices.size() / 3);
  im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out.meshIndices.data());
  im.m_triangleIndexStride = 3 * sizeof(int);
  im.m_numVertices = static_cast<int>(m->vertices.size());
  im.m_vertexBase = reinterpret_cast<const unsigned char*>(out.meshVertices.data());
  im.m_vertexStride = 3 * sizeof(btScalar);
  out.meshArray = std::make_unique<btTriangleIndexVertexArray>();
  out.meshArray->addIndexedMesh(im, PHY_INTEGER);
  // The shape refers to meshArray without owning it. The two flags ask for a compressed bounding
  // tree and for it to be built at once.
  out.bt = std::make_unique<btBvhTriangleMeshShape>(out.meshArray.get(), true, true);
  return true;
}

// Checks the grid, copies its heights and sets an offset that puts the first corner at the
// collider's origin. A 5 x 5 field with 2 m spacing and heights from 0 to 10 gets the offset (4,
// 5, 4).
bool BuildHeightField(const ShapeDesc& s, bool moving, ColliderShape& out, std::string& why) {
  const HeightFieldData* h = s.heightField.get();
  if (moving) return why = "a height field cannot be on a moving body", false;
  if (!h || h->samplesX < 2 || h->samplesZ < 2)
    return why = "height field needs at least 2 x 2 samples", false;
  // Counted in 64 bits: two int sides multiply past the int range.
  const uint64_t samples = static_cast<uint64_t>(h->samplesX) * static_cast<uint64_t>(h->samplesZ);
  if (samples > kMaxHeightSamples) {
    why = "height field of " + std::to_string(h->samplesX) + " x " + std::to_string(h->samplesZ) + " = " +
          std::to_string(samples) + " samples is more than the " + std::to_string(kMaxHeightSamples) +
          " a height field may have";
    return false;
  }
  // Bullet walks the grid by its two sides alone, so a shorter list of heights would be read past
  // its end.
  if (h->heights.size() != samples) {
    why = "height field has " + std::to_string(h->heights.size()) + " heights, expected " + std::to_string(samples);
    return false;
  }
  // Written as a negated comparison so that NaN fails too; infinity needs the separate test.
  if (!(h->spacing.x > 0) || !(h->spacing.y > 0) || !std::isfinite(h->spacing.x) ||
      !std::isfinite(h->spacing.y))
    return why = "height field spacing must be positive", false;
  // A row of samples spans one cell fewer than it has samples: 129 samples 2 m apart are 256 m
  // wide.
  if (!SaneSize(h->spacing.x * static_cast<float>(h->samplesX - 1), "height field width", why) ||
      !SaneSize(h->spacing.y * static_cast<float>(h->samplesZ - 1), "height field depth", why))
    return false;
  // The lowest and highest values become the field's vertical bounds, so they must cover every
  // sample.
  float lo = h->heights[0], hi = h->heights[0];
  for (float v : h->heights) {
    if (!std::isfinite(v)) return why = "height field height is not finite", false;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (!SaneSize(std::max(std::abs(lo), std::abs(hi)), "height field height", why)) return false;
  // Bullet keeps a pointer to the heights, so it gets the copy held in out and not the caller's
  // data.
  out.heights = h->heights;
  auto hf = std::make_unique<btHeightfieldTerrainShape>(h->samplesX, h->samplesZ, out.heights.data(), lo, hi,
                                                        1, false);
  // Bullet lays samples one unit apart, so the spacing goes in as a scale. Heights are already in
  // metres and keep a scale of 1.
  hf->setLocalScaling(btVector3(h->spacing.x, 1, h->spacing.y));
  // Bullet centres the field on its bounds; ours starts at the origin.
  out.offset.setOrigin(btVector3(0.5f * (h->samplesX - 1) * h->spacing.x, 0.5f * (lo + hi),
                                 0.5f * (h->samplesZ - 1) * h->spacing.y));
  out.bt = std::move(hf);
  return true;
}

}  // namespace

void BuildColliderShape(const ShapeDesc& s, bool moving, ColliderShape& out, std::string& why) {
  out.bt.reset();  // before the data it may point into
  out = ColliderShape{};
  bool built = false;
  switch (s.type) {
    case ShapeType::Box: {
      // A mirrored, negative extent counts by its size, and a flat side is raised to the minimum.
      Vec3 h = glm::max(glm::abs(s.halfExtents), Vec3(kMinSize));
      if (!Finite(h)) {
        why = "box size is not finite";
        break;
      }
      if (!SaneSize(std::max({h.x, h.y, h.z}), "box half size", why)) break;
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // The share is taken of the smallest half extent: 0.1 m gives a margin of 0.025 m, and from
      // 0.16 m up the full 0.04 m applies.
      box->setMargin(std::min(kBoxMargin, kBoxMarginShare * std::min({h.x, h.y, h.z})));
      out.bt = std::move(box);
      built = true;
      break;
    }
    case ShapeType::Sphere: {
      float r = std::max(std::abs(s.radius), kMinSize);
      if (!std::isfinite(r)) {
        why = "sphere radius is not finite";
        break;
      }
      if (!SaneSize(r, "sphere radius", why)) break;
      out.bt = std::make_unique<btSphereShape>(r);
      built = true;
      break;
    }
    case ShapeType::Capsule: {
      float r = std::max(std::abs(s.radius), kMinSize);
      // A height shorter than the two caps leaves no cylinder, and the capsule is then in effect a
      // sphere of radius r.
      float cyl = std::max(0.0f, std::abs(s.height) - 2 * r);
      if (!std::isfinite(r) || !std::isfinite(cyl)) {
        why = "capsule size is not finite";
        break;
      }
      if (!SaneSize(std::max(r, 0.5f * cyl + r), "capsule half length", why)) break;
      // Bullet's plain capsule stands along Y, so any axis value other than 0 or 2 ends up there.
      if (s.axis == 0)
        out.bt = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (s.axis == 2)
        out.bt = std::make_unique<btCapsuleShapeZ>(r, cyl);
      else
        out.bt = std::make_unique<btCapsuleShape>(r, cyl);
      built = true;
      break;
    }
    case ShapeType::Mesh:
      built = BuildMesh(s, moving, out, why);
      break;
    case ShapeType::HeightField:
      built = BuildHeightField(s, moving, out, why);
      break;
  }
  // The branch that gave up has already set the reason; the caller gets an empty shape whose bt is
  // null.
  if (!built) {
    out.bt.reset();
    out = ColliderShape{};
    return;
  }
  btVector3 mn, mx;
  out.bt->getAabb(btTransform::getIdentity(), mn, mx);
  out.localCenter = 0.5f * (mn + mx);
  // These three are symmetric about their own origin, so the centre is set to exactly zero and
  // carries no rounding from the bounds.
  if (s.type == ShapeType::Box || s.type == ShapeType::Sphere || s.type == ShapeType::Capsule)
    out.localCenter = btVector3(0, 0, 0);
  out.volume = ShapeVolume(s, *out.bt);
}

}  // namespace kc
