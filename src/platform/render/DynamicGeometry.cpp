/*
 * Builds triangle lists, six vertices per quad, for particles, lines and text. Each function
 * appends to out without clearing it, so several items can share one buffer. PushVertex is the one
 * place that fixes the order of the floats; it must agree with kDynamicFloats and the attribute
 * setup.
 */
#include "platform/render/DynamicGeometry.h"

#include <cmath>

namespace kc {

namespace {
void PushVertex(std::vector<float>& out, const Vec3& p, const Vec2& uv, const Color& c) {
  out.insert(out.end(), {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
}
}  // namespace

void BillboardVertices(const BillboardItem& b, const Vec3& camRight, const Vec3& camUp,
                       std::vector<float>& out) {
  for (const auto& pt : b.particles) {
    float h = pt.size * 0.5f;
    // Rotation is in degrees and turns the quad counterclockwise as the camera sees it: at 90, r
    // becomes camUp * h and u becomes -camRight * h.
    float s = std::sin(glm::radians(pt.rotation)), c = std::cos(glm::radians(pt.rotation));
    Vec3 r = (camRight * c + camUp * s) * h, u = (camUp * c - camRight * s) * h;
    Vec3 p0 = pt.position - r - u, p1 = pt.position + r - u, p2 = pt.position + r + u,
         p3 = pt.position - r + u;
    PushVertex(out, p0, {0, 1}, pt.color);
    PushVertex(out, p1, {1, 1}, pt.color);
    PushVertex(out, p2, {1, 0}, pt.color);
    PushVertex(out, p0, {0, 1}, pt.color);
    PushVertex(out, p2, {1, 0}, pt.color);
    PushVertex(out, p3, {0, 0}, pt.color);
  }
}

void LineVertices(const LineItem& l, const Vec3& camPos, const Vec3& camRight, std::vector<float>& out) {
  std::vector<Vec3> pts = l.points;
  if (pts.size() < 2) return;
  // Closing a loop repeats the first point, so 3 points give 3 segments; the copy keeps the item
  // itself unchanged.
  if (l.loop) pts.push_back(pts.front());
  const size_t n = pts.size();
  std::vector<Vec3> side(n);
  for (size_t i = 0; i < n; ++i) {
    Vec3 dir = i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
    // Inner points take the direction between their two neighbours, so both segments meeting there
    // share one side vector and the ribbon has no gap at a bend.
    if (i > 0 && i + 1 < n) dir = pts[i + 1] - pts[i - 1];
    Vec3 toCam = camPos - pts[i];
    Vec3 sd = glm::cross(dir, toCam);
    float len = glm::length(sd);
    // The cross product vanishes when the line points straight at the camera or points coincide;
    // camRight then stands in and avoids a division by zero.
    side[i] = len > 1e-6f ? sd / len : camRight;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    // t counts points, not length: with 5 points it moves by 0.25 per segment, however long each
    // is. Widths are halved because the ribbon extends to both sides.
    float t0 = static_cast<float>(i) / (n - 1), t1 = static_cast<float>(i + 1) / (n - 1);
    float w0 = (l.startWidth + (l.endWidth - l.startWidth) * t0) * 0.5f;
    float w1 = (l.startWidth + (l.endWidth - l.startWidth) * t1) * 0.5f;
    Color c0 = l.startColor + (l.endColor - l.startColor) * t0,
          c1 = l.startColor + (l.endColor - l.startColor) * t1;
    Vec3 a0 = pts[i] - side[i] * w0, a1 = pts[i] + side[i] * w0;
    Vec3 b0 = pts[i + 1] - side[i + 1] * w1, b1 = pts[i + 1] + side[i + 1] * w1;
    PushVertex(out, a0, {t0, 1}, c0);
    PushVertex(out, b0, {t1, 1}, c1);
    PushVertex(out, b1, {t1, 0}, c1);
    PushVertex(out, a0, {t0, 1}, c0);
    PushVertex(out, b1, {t1, 0}, c1);
    PushVertex(out, a1, {t0, 0}, c0);
  }
}

void TextVertices(const TextItem& t, std::vector<float>& out) {
  const Color c = Color::White();
  for (const auto& g : t.glyphs) {
    PushVertex(out, Vec3(g.p0.x, g.p0.y, 0), g.uv0, c);
    PushVertex(out, Vec3(g.p1.x, g.p0.y, 0), {g.uv1.x, g.uv0.y}, c);
    PushVertex(out, Vec3(g.p1.x, g.p1.y, 0), g.uv1, c);
    PushVertex(out, Vec3(g.p0.x, g.p0.y, 0), g.uv0, c);
    PushVertex(out, Vec3(g.p1.x, g.p1.y, 0), g.uv1, c);
    PushVertex(out, Vec3(g.p0.x, g.p1.y, 0), {g.uv0.x, g.uv1.y}, c);
  }
}

}  // namespace kc
