/*
 * Builds triangle meshes in two ways: generated shapes and parsed JSON or OBJ text. The shape
 * functions add vertices and faces through Builder, which turns each triangle to face outward, and
 * Mesh::Primitive picks the function and its size. Text goes through ParseMesh, which chooses a
 * parser, validates the result, fills in missing normals and computes bounds. That order matters:
 * RecalculateNormals indexes the vertex list without checks, so Validate must have passed first.
 * Parse failures are thrown as runtime_error with the mesh's name in the message.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "platform/core/Json.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/JsonLimits.h"

namespace kc {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends to a mesh it only refers to, so the mesh must outlive it. The three vertex arrays grow
// together, which keeps one normal and one uv for each vertex.
struct Builder {
  Mesh& m;
  uint32_t Vertex(Vec3 p, Vec3 n, Vec2 t) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(t);
    return static_cast<uint32_t>(m.vertices.size() - 1);
  }
  // Adds a triangle wound so that cross(b - a, c - a) agrees with the wanted outward normal.
  void Tri(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
    // The cross product's direction shows which way the corners run. With a (0,0,0), b (1,0,0) and
    // c (0,1,0) it is (0,0,1); for an outward of (0,0,-1) the dot product is -1, so b and c change
    // places. A triangle without area gives 0 and keeps its order.
    Vec3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (glm::dot(n, outward) < 0) std::swap(b, c);
    m.triangles.insert(m.triangles.end(), {a, b, c});
  }
  // A quad of four corners in order around the face.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 outward) {
    // Splits along the a-c diagonal. Tri orients each half by itself, so the corners may be given
    // in either direction round the face, but not crosswise.
    Tri(a, b, c, outward);
    Tri(a, c, d, outward);
  }
};

// Every face gets four vertices of its own, 24 in all, because a corner shared by three faces
// could hold only one normal and the edges would look rounded.
void BuildCube(Mesh& m) {
  Builder b{m};
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes across the face.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    // The cross product gives a unit vector only because u is perpendicular to n, which is why the
    // Y faces take X as their u. For n (1,0,0), u is (0,1,0) and v is (0,0,1), so i0 lands at
    // (0.5,-0.5,-0.5).
    Vec3 v = glm::cross(n, u);
    Vec3 c = n * 0.5f;
    uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.Quad(i0, i1, i2, i3, n);
  }
}

// Lays out a grid of rings + 1 rows by segments + 1 columns from the bottom pole to the top. The
// last column repeats the first one's positions with u = 1 instead of 0, so the texture does not
// run backwards across the seam. With 16 rings and 24 segments that is 17 * 25 = 425 vertices.
void BuildSphere(Mesh& m, float radius, int rings, int segments) {
  Builder b{m};
  for (int r = 0; r <= rings; ++r) {
    float v = static_cast<float>(r) / rings;
    float phi = v * kPi;
    float y = -std::cos(phi);
    float ring = std::sin(phi);
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      float th = u * 2 * kPi;
      Vec3 n(ring * std::sin(th), y, ring * std::cos(th));
      b.Vertex(n * radius, n, {u, v});
    }
  }
  const int stride = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // c is the vertex one row above a in the same column. With a stride of 25, row 1 and column
      // 2 give a = 27 and c = 52.
      uint32_t a = r * stride + s, c = a + stride;
      // The sum of the corner normals points outward well enough to choose the winding; its length
      // does not matter. At a pole two corners fall together, so one half of the quad has
      // practically no area.
      b.Quad(a, a + 1, c + 1, c, m.normals[a] + m.normals[a + 1] + m.normals[c] + m.normals[c + 1]);
    }
}

void BuildCylinder(Mesh& m, int segments) {
  Builder b{m};
  const float r = 0.5f, h = 1.0f;
  // Side vertices come in pairs, the bottom one at an even index and the top one right after it.
  // The quads below rely on this: a and a + 2 are neighbours along the bottom, a + 1 and a + 3
  // along the top.
  for (int s = 0; s <= segments; ++s) {
    float u = static_cast<float>(s) / segments;
    float th = u * 2 * kPi;
    Vec3 n(std::sin(th), 0, std::cos(th));
    b.Vertex(n * r + Vec3(0, -h, 0), n, {u, 0});
    b.Vertex(n * r + Vec3(0, h, 0), n, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = s * 2;
    Vec3 n = glm::normalize(m.normals[a] + m.normals[a + 2]);
    b.Quad(a, a + 2, a + 3, a + 1, n);
  }
  // The caps need their own rim vertices, since their normals point along Y while the side normals
  // point outward from the axis.
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? h : -h;
    Vec3 n(0, cap ? 1.0f : -1.0f, 0);
    uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    // Read after the centre was added, so it is the index of the first rim vertex. With 24
    // segments the sides use 0..49, the bottom centre is 50 and its rim starts at 51.
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      float th = static_cast<float>(s) / segments * 2 * kPi;
      b.Vertex({std::sin(th) * r, y, std::cos(th) * r}, n, {0.5f + std::sin(th) * 0.5f, 0.5f + std::cos(th) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) b.Tri(centre, first + s, first + s + 1, n);
  }
}

// Makes a flat grid of (cells + 1) squared vertices centred on the origin; cells must be at least
// 1, as the coordinates are divided by it.
void BuildPlane(Mesh& m, float size, int cells, bool quad) {
  Builder b{m};
  // A plane lies in XZ facing +Y; a quad lies in XY facing -Z.
  Vec3 n = quad ? Vec3(0, 0, -1) : Vec3(0, 1, 0);
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float u = static_cast<float>(i) / cells, v = static_cast<float>(j) / cells;
      // On the plane u and v grow towards -X and -Z, on the quad towards +X and +Y. A plane of
      // size 10 therefore starts at (5,0,5) with uv (0,0).
      Vec3 p = quad ? Vec3((u - 0.5f) * size, (v - 0.5f) * size, 0) : Vec3((0.5f - u) * size, 0, (0.5f - v) * size);
      b.Vertex(p, n, {u, v});
    }
  const int stride = cells + 1;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      uint32_t a = j * stride + i;
      b.Quad(a, a + 1, a + 1 + stride, a + stride, n);
    }
}

// A sphere cut at the equator with its halves moved apart by 1. rings must be even, so that k =
// rings / 2 falls exactly on the equator; 16 rings give 9 + 9 = 18 rows.
void BuildCapsule(Mesh& m, int rings, int segments) {
  Builder b{m};
  const float r = 0.5f, half = 0.5f;
  // Rings from the bottom pole to the top pole; the equator ring appears twice (once per
  // half), which makes the straight middle part.
  std::vector<std::pair<float, float>> profile;  // (y of the unit sphere, offset)
  // The first number stored is the angle from the bottom pole in radians, the second the shift
  // along Y. The loops below take the sine and cosine of that angle.
  for (int k = 0; k <= rings / 2; ++k) profile.push_back({static_cast<float>(k) / rings * kPi, -half});
  for (int k = rings / 2; k <= rings; ++k) profile.push_back({static_cast<float>(k) / rings * kPi, half});
  const int rowCount = static_cast<int>(profile.size());
  for (int row = 0; row < rowCount; ++row) {
    float phi = profile[row].first;
    float y = -std::cos(phi), ring = std::sin(phi);
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / segments;
      float th = u * 2 * kPi;
      Vec3 n(ring * std::sin(th), y, ring * std::cos(th));
      Vec3 p = n * r + Vec3(0, profile[row].second, 0);
      // v follows the height, which runs from -1 to 1, and not the angle, so the texture is not
      // squeezed on the straight part: the two equator rows at y = -0.5 and 0.5 get v = 0.25 and
      // 0.75.
      b.Vertex(p, n, {u, (p.y + 1.0f) * 0.5f});
    }
  }
  const int stride = segments + 1;
  for (int row = 0; row + 1 < rowCount; ++row)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = row * stride + s, c = a + stride;
      b.Quad(a, a + 1, c + 1, c, m.normals[a] + m.normals[a + 1] + m.normals[c] + m.normals[c + 1]);
    }
}

}  // namespace

PrimitiveType ParsePrimitive(std::string_view name) {
  std::string n(name);
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold for bytes outside ASCII.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (n == "cube" || n == "box") return PrimitiveType::Cube;
  if (n == "sphere") return PrimitiveType::Sphere;
  if (n == "cylinder") return PrimitiveType::Cylinder;
  if (n == "plane") return PrimitiveType::Plane;
  if (n == "quad") return PrimitiveType::Quad;
  if (n == "capsule") return PrimitiveType::Capsule;
  return PrimitiveType::None;
}

const char* PrimitiveName(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::None: break;
  }
  return "None";
}

// Builds a new mesh on each call; nothing is cached here. None gives null, so a caller passing on
// the result of ParsePrimitive must expect null for an unknown name.
std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
  auto m = std::make_shared<Mesh>();
  switch (type) {
    case PrimitiveType::Cube: BuildCube(*m); break;
    case PrimitiveType::Sphere: BuildSphere(*m, 0.5f, 16, 24); break;
    case PrimitiveType::Cylinder: BuildCylinder(*m, 24); break;
    case PrimitiveType::Plane: BuildPlane(*m, 10.0f, 10, false); break;
    case PrimitiveType::Quad: BuildPlane(*m, 1.0f, 1, true); break;
    case PrimitiveType::Capsule: BuildCapsule(*m, 16, 24); break;
    case PrimitiveType::None: return nullptr;
  }
  m->primitive_ = type;
  m->RecalculateBounds();
  return m;
}

// Stops at the first problem and writes error only then, so the string is untouched on success.
// Empty normals or uv are allowed, and so is an empty triangle list; an empty vertex list is not.
bool Mesh::Validate(std::string* error) const {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (vertices.empty()) return fail("no vertices");
  if (vertices.size() > UINT32_MAX) return fail("more vertices than 32-bit indices reach");
  for (const Vec3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return fail("a vertex is not finite");
  if (!normals.empty() && normals.size() != vertices.size()) return fail("normals and vertices differ in count");
  if (!uv.empty() && uv.size() != vertices.size()) return fail("uv and vertices differ in count");
  if (triangles.size() % 3) return fail("triangle indices are not a multiple of 3");
  for (uint32_t i : triangles)
    if (i >= vertices.size()) return fail("triangle index " + std::to_string(i) + " out of range");
  return true;
}

// Each triangle adds its unnormalised cross product to its three corners. That vector is twice the
// triangle's area long, so large triangles weigh more, and corners sharing a vertex are smoothed
// together. Every index must already be in range.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0));
  // Written as t + 2 < size because size() - 2 would wrap round to a huge number for an empty
  // list.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    uint32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    float l = glm::length(n);
    // A vertex that no triangle uses, or whose normals cancel out, has no direction to normalise;
    // it gets straight up instead of a division by zero.
    n = l > 1e-12f ? n / l : Vec3(0, 1, 0);
  }
  // The normals changed, so the version must move for the GPU copy to refresh.
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex and not from zero, which would pull the origin into the box: a mesh
  // spanning x = 3..5 keeps min.x at 3.
  bounds_.min = bounds_.max = vertices[0];
  for (const Vec3& v : vertices) {
    bounds_.min = glm::min(bounds_.min, v);
    bounds_.max = glm::max(bounds_.max, v);
  }
}

// The file path comes first, then the primitive's name; a mesh with neither is told apart only by
// its vertex count.
std::string Mesh::Describe() const {
  if (!path().empty()) return "@" + path();
  if (primitive_ != PrimitiveType::None) return std::string("builtin ") + PrimitiveName(primitive_);
  return "runtime mesh " + std::to_string(vertices.size()) + " vertices";
}

namespace {

std::shared_ptr<Mesh> ParseJsonMesh(const std::string& text, const std::string& where) {
  // The depth is measured on the raw text, before any document is built from it.
  if (JsonTooDeepAt(text) != std::string::npos)
    throw std::runtime_error("mesh " + where + ": nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  // The false turns exceptions off, so a syntax error comes back as a discarded value and can be
  // reported with the mesh's name.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("mesh " + where + ": not valid JSON");
  auto m = std::make_shared<Mesh>();
  // Reads one list of numbers. A missing key gives an empty list, which leaves optional arrays
  // empty; any other type than a list throws.
  auto floats = [&](const char* key) {
    std::vector<float> out;
    if (!doc.contains(key)) return out;
    if (!doc[key].is_array()) throw std::runtime_error("mesh " + where + ": \"" + key + "\" must be a list");
    for (const Json& v : doc[key]) {
      if (!v.is_number()) throw std::runtime_error("mesh " + where + ": \"" + key + "\" holds a non-number");
      const double d = v.get<double>();
      // The limit lies just under the largest float, so the cast below cannot overflow: 1e39 is
      // refused here. Written as a negated <= so that NaN would fail as well.
      if (!(std::fabs(d) <= 3.4e38)) throw std::runtime_error("mesh " + where + ": \"" + key + "\" holds a number past the float range");
      out.push_back(static_cast<float>(d));
    }
    return out;
  };
  std::vector<float> v = floats("vertices"), n = floats("normals"), t = floats("uv");
  // Must come before the loops below, which read two or three numbers at a time without checking
  // the end.
  if (v.size() % 3 || n.size() % 3 || t.size() % 2) throw std::runtime_error("mesh " + where + ": incomplete vectors");
  for (size_t i = 0; i < v.size(); i += 3) m->vertices.push_back({v[i], v[i + 1], v[i + 2]});
  for (size_t i = 0; i < n.size(); i += 3) m->normals.push_back({n[i], n[i + 1], n[i + 2]});
  for (size_t i = 0; i < t.size(); i += 2) m->uv.push_back({t[i], t[i + 1]});
  if (doc.contains("triangles") && doc["triangles"].is_array())
    for (const Json& i : doc["triangles"]) {
      // Indices are 32-bit: 2^32 must not wrap round to 0.
      const bool inRange = i.is_number_unsigned() ? i.get<uint64_t>() <= UINT32_MAX
                                                  : i.is_number_integer() && i.get<int64_t>() >= 0 &&
                                                        i.get<int64_t>() <= INT64_C(0xFFFFFFFF);
      // Refuses negative numbers and also 2.0, which the parser stores as a floating-point value.
      // Whether the index fits this mesh is left to Validate.
      if (!inRange)
        throw std::runtime_error("mesh " + where + ": triangle index " + ShownJson(i) + " is not one of 0.." +
                                 std::to_string(UINT32_MAX));
      m->triangles.push_back(static_cast<uint32_t>(i.get<uint64_t>()));
    }
  return m;
}

// OBJ numbers positions, texture coordinates and normals separately, while a Mesh has one index
// for all three. remap gives each distinct combination one vertex, so corners that agree in all
// three share it and others get a copy of the position. Lines with other tags are skipped.
std::shared_ptr<Mesh> ParseObjMesh(const std::string& text, const std::string& where) {
  std::vector<Vec3> pos, nor;
  std::vector<Vec2> tex;
  auto m = std::make_shared<Mesh>();
  std::map<std::tuple<int, int, int>, uint32_t> remap;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool anyNormals = false;
  auto bad = [&](const std::string& why) {
    return std::runtime_error("mesh " + where + ":" + std::to_string(lineNo) + ": " + why);
  };
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream ls(line);
    std::string tag;
    ls >> tag;
    if (tag == "v") {
      Vec3 p;
      if (!(ls >> p.x >> p.y >> p.z)) throw bad("bad vertex");
      pos.push_back(p);
    } else if (tag == "vn") {
      Vec3 p;
      if (!(ls >> p.x >> p.y >> p.z)) throw bad("bad normal");
      nor.push_back(p);
    } else if (tag == "vt") {
      Vec2 p;
      if (!(ls >> p.x >> p.y)) throw bad("bad texture coordinate");
      tex.push_back(p);
    } else if (tag == "f") {
      std::vector<uint32_t> face;
      std::string word;
      while (ls >> word) {
        int idx[3] = {0, 0, 0};
        size_t start = 0;
        // Splits a corner such as "5//2" at its slashes. The empty middle part leaves its 0 in
        // place, giving 5, 0, 2; since OBJ counts from 1, 0 can stand for "not given".
        for (int k = 0; k < 3 && start <= word.size(); ++k) {
          size_t slash = word.find('/', start);
          std::string part = word.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
          if (!part.empty()) {
            try {
              idx[k] = std::stoi(part);
            } catch (...) {
              throw bad("bad face index \"" + word + "\"");
            }
          }
          if (slash == std::string::npos) break;
          start = slash + 1;
        }
        // A negative index counts back from the newest entry read so far: with 4 positions, -1
        // becomes 4 and -4 becomes 1. The list sizes are those at this line of the text, so a face
        // can use only what stands above it.
        auto fix = [&](int i, size_t n) { return i < 0 ? static_cast<int>(n) + i + 1 : i; };
        int vi = fix(idx[0], pos.size()), ti = fix(idx[1], tex.size()), ni = fix(idx[2], nor.size());
        if (vi < 1 || vi > static_cast<int>(pos.size())) throw bad("vertex index out of range");
        if (ti > static_cast<int>(tex.size()) || ni > static_cast<int>(nor.size())) throw bad("index out of range");
        auto key = std::make_tuple(vi, ti, ni);
        auto it = remap.find(key);
        if (it == remap.end()) {
          m->vertices.push_back(pos[vi - 1]);
          m->uv.push_back(ti > 0 ? tex[ti - 1] : Vec2(0));
          m->normals.push_back(ni > 0 ? nor[ni - 1] : Vec3(0));
          anyNormals |= ni > 0;
          it = remap.emplace(key, static_cast<uint32_t>(m->vertices.size() - 1)).first;
        }
        face.push_back(it->second);
      }
      if (face.size() < 3) throw bad("a face needs three corners");
      // Cuts the face into a fan around its first corner, which suits convex faces: five corners
      // give (0,1,2), (0,2,3) and (0,3,4).
      for (size_t k = 1; k + 1 < face.size(); ++k) m->triangles.insert(m->triangles.end(), {face[0], face[k], face[k + 1]});
    }
  }
  // Without any normals in the faces the array holds only zero vectors. Emptying it makes
  // ParseMesh compute real ones.
  if (!anyNormals) m->normals.clear();
  return m;
}

}  // namespace

std::shared_ptr<Mesh> ParseMesh(const std::string& text, const std::string& where) {
  // Leading blanks are skipped before looking for '{'. Text that is blank throughout goes to the
  // OBJ parser and then fails in Validate with "no vertices".
  size_t first = text.find_first_not_of(" \t\r\n");
  auto m = first != std::string::npos && text[first] == '{' ? ParseJsonMesh(text, where) : ParseObjMesh(text, where);
  std::string error;
  if (!m->Validate(&error)) throw std::runtime_error("mesh " + where + ": " + error);
  if (m->normals.empty()) m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

// Opens fullPath but names path in its errors. The file is read as binary, so a carriage return
// may stay at the end of a line; both parsers take it as white space.
std::shared_ptr<Asset> LoadMeshAsset(World&, const std::string& path, const std::string& fullPath) {
  std::ifstream f(fullPath, std::ios::binary);
  if (!f) throw std::runtime_error("mesh " + path + ": cannot read the file");
  std::stringstream ss;
  ss << f.rdbuf();
  return ParseMesh(ss.str(), path);
}

std::shared_ptr<Asset> MeshPlaceholderAsset(World&) {
  auto m = Mesh::Primitive(PrimitiveType::Cube);
  m->MarkPlaceholder();
  return m;
}

}  // namespace kc
