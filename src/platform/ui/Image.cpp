/*
 * Draws a picture or plain rectangle into the interface mesh, whole or partly filled. Populate
 * settles colour, texture and rectangle, then adds one quad or the triangles from FillTriangles.
 * Those are worked out in a unit square with y up, radial fills as a fan built by Radial, and only
 * then mapped onto the real rectangle and the texture.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Mesh2D.h"

namespace kc {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float Rad(float deg) { return deg * kPi / 180.0f; }

// Where a ray from c (inside or on the unit square) leaves the square.
Vec2 RayToSquare(Vec2 c, float angle) {
  Vec2 d(std::cos(angle), std::sin(angle));
  float t = 1e9f;
  // Stops near-parallel sides from counting as hits. From corner (0,0) at 90 degrees the cosine
  // can round to a tiny negative, and the side x = 0 would then give t = 0 and collapse the ray
  // onto c.
  constexpr float eps = 1e-6f;
  if (d.x > eps) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -eps) t = std::min(t, -c.x / d.x);
  if (d.y > eps) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -eps) t = std::min(t, -c.y / d.y);
  Vec2 p = c + d * t;
  return glm::clamp(p, Vec2(0, 0), Vec2(1, 1));
}

// The fan runs from the start point on the border, through the corners passed, to the end point.
// From the centre with start -90, sweep 360, clockwise and amount 0.25, the border points are
// (0.5,0), (0,0) and (0,0.5), which make two triangles.
std::vector<Vec2> Radial(Vec2 c, float startDeg, float sweepDeg, bool clockwise, float amount) {
  std::vector<Vec2> tris;
  const float dir = clockwise ? -1.0f : 1.0f;
  const float a0 = Rad(startDeg);
  const float sweep = Rad(sweepDeg) * amount;
  struct Pt {
    float rel;
    Vec2 p;
  };
  std::vector<Pt> pts{{0, RayToSquare(c, a0)}};
  for (Vec2 q : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
    // A corner that is c itself has no direction from c.
    if (glm::length(q - c) < 1e-6f) continue;
    float rel = (std::atan2(q.y - c.y, q.x - c.x) - a0) * dir;
    rel = std::fmod(rel, 2 * kPi);
    if (rel < 0) rel += 2 * kPi;
    // Corners on the first or last ray are left out, because the end points already stand there.
    if (rel > 1e-5f && rel < sweep - 1e-5f) pts.push_back({rel, q});
  }
  std::sort(pts.begin() + 1, pts.end(), [](const Pt& a, const Pt& b) { return a.rel < b.rel; });
  pts.push_back({sweep, RayToSquare(c, a0 + dir * sweep)});
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    tris.push_back(c);
    tris.push_back(pts[i].p);
    tris.push_back(pts[i + 1].p);
  }
  return tris;
}

}  // namespace

void Image::SetFillAmount(float v) { fillAmount = std::clamp(v, 0.0f, 1.0f); }

// fillAmount is public, so it can be written without SetFillAmount; NaN would pass through
// std::clamp, hence the separate test.
float Image::clampedFillAmount() const {
  return std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
}

std::vector<Vec2> Image::FillTriangles(FillMethod method, int origin, bool clockwise, float amount) {
  amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  if (amount <= 0) return {};
  // Wraps any integer into 0..3 for the tables below: -1 becomes 3 and 5 becomes 1.
  origin = ((origin % 4) + 4) % 4;
  auto quad = [](Vec2 a, Vec2 b) { return std::vector<Vec2>{a, {b.x, a.y}, b, a, b, {a.x, b.y}}; };
  switch (method) {
    case FillMethod::Horizontal:
      return (origin % 2 == 0) ? quad({0, 0}, {amount, 1}) : quad({1 - amount, 0}, {1, 1});
    case FillMethod::Vertical:
      return (origin % 2 == 0) ? quad({0, 0}, {1, amount}) : quad({0, 1 - amount}, {1, 1});
    case FillMethod::Radial90: {
      static constexpr Vec2 kCorner[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static constexpr float kBisector[] = {45, -45, -135, 135};
      // Half the sweep to one side of the bisector is the starting edge: origin 0 clockwise starts
      // at 45 + 45 = 90 degrees and turns down to 0.
      float start = kBisector[origin] + (clockwise ? 45.0f : -45.0f);
      return Radial(kCorner[origin], start, 90, clockwise, amount);
    }
    case FillMethod::Radial180: {
      static constexpr Vec2 kCentre[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static constexpr float kNormal[] = {90, 0, -90, 180};
      float start = kNormal[origin] + (clockwise ? 90.0f : -90.0f);
      return Radial(kCentre[origin], start, 180, clockwise, amount);
    }
    case FillMethod::Radial360: {
      static constexpr float kStart[] = {-90, 0, 90, 180};
      return Radial({0.5f, 0.5f}, kStart[origin], 360, clockwise, amount);
    }
  }
  return {};
}

void Image::Populate(UiDrawContext& ctx) const {
  Color c = color * ctx.tint;
  if (c.a <= 0) return;
  UiRect r = ctx.rect;
  if (sprite && sprite->width() > 0 && sprite->height() > 0) {
    ctx.mesh.SetTexture(sprite);
    if (preserveAspect && r.width() > 0 && r.height() > 0) {
      float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
      Vec2 size = r.size();
      // A 200 by 100 sprite in a 100 by 100 rectangle compares 1 with 2, so the height becomes 50.
      if (size.x / size.y > aspect)
        size.x = size.y * aspect;
      else
        size.y = size.x / aspect;
      Vec2 centre = r.center();
      r = {centre - size * 0.5f, centre + size * 0.5f};
    }
  } else {
    ctx.mesh.SetTexture(nullptr);
  }
  if (type != ImageType::Filled) {
    ctx.mesh.AddQuad(r, c);
    return;
  }
  std::vector<Vec2> tris = FillTriangles(fillMethod, fillOrigin, fillClockwise, clampedFillAmount());
  Vec4 col = c.ToVec4();
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    // The v coordinate is flipped, so the top of the square, n.y = 1, takes v = 0.
    auto v = [&](Vec2 n) { return Vertex2D{r.At(n), {n.x, 1 - n.y}, col}; };
    ctx.mesh.AddTriangle(v(tris[i]), v(tris[i + 1]), v(tris[i + 2]));
  }
}

void Image::Describe(Schema<Image>& s) {
  s.Inherit<Widget>();
  s.Field("sprite", &Image::sprite);
  s.Field("type", &Image::type);
  s.Field("fillMethod", &Image::fillMethod);
  s.Field("fillOrigin", &Image::fillOrigin);
  s.Field("fillClockwise", &Image::fillClockwise);
  s.Field("fillAmount", &Image::fillAmount);
  s.Field("preserveAspect", &Image::preserveAspect);
}

KC_COMPONENT(Image);

}  // namespace kc
