/*
 * Chooses the lights and items of a frame for one camera and writes them to its pass and draw
 * list. pass.camera must be set before either function runs, and GatherDraws also reads the pass's
 * viewProj, pixelsPerMetre and minPixels. The results refer back to the frame, by pointer for the
 * sun and by index for the entries, so its lists must stay unchanged until drawing is done.
 */
#include <algorithm>
#include <cmath>

#include "platform/render/DrawList.h"
#include "platform/render/Material.h"

namespace kc {

void GatherLights(const RenderFrame& frame, CameraPass& pass) {
  const CameraItem& cam = *pass.camera;
  const LightItem* sun = nullptr;
  // A light marked isSun beats an unmarked one however bright; between equals the higher intensity
  // wins, and on a tie the earlier light stays.
  for (const LightItem& l : frame.lights)
    if (l.type == LightType::Directional &&
        (!sun || (l.isSun && !sun->isSun) || (l.isSun == sun->isSun && l.intensity > sun->intensity)))
      sun = &l;
  pass.sun = sun;
  if (sun) {
    pass.sunDir = glm::normalize(sun->direction);
    pass.sunColor = sun->color * sun->intensity;
    pass.sunLinear = Linear(sun->color) * sun->intensity;
  }
  std::vector<const LightItem*> points;
  for (const LightItem& l : frame.lights)
    if (l.type != LightType::Directional && l.intensity > 0) points.push_back(&l);
  // Nearest first, so that the cap of kMaxPointLights drops the farthest. Lights of zero intensity
  // were left out above and take no slot.
  std::sort(points.begin(), points.end(), [&](const LightItem* a, const LightItem* b) {
    return glm::length(a->position - cam.position) < glm::length(b->position - cam.position);
  });
  pass.pointCount = 0;
  for (const LightItem* l : points) {
    if (pass.pointCount == kMaxPointLights) break;
    int i = pass.pointCount++;
    pass.pointPos[i] = Vec4(l->position, std::max(l->range, 0.01f));
    pass.pointColor[i] = Vec4(Linear(l->color) * l->intensity, 1);
    // The cone test value is the cosine of half the angle: 60 degrees gives cos 30 = 0.866. Point
    // lights get -2, below any cosine, so no direction falls outside.
    float cutoff = l->type == LightType::Spot ? std::cos(glm::radians(l->spotAngle * 0.5f)) : -2.0f;
    pass.spotDir[i] = Vec4(glm::normalize(l->direction), cutoff);
  }
}

void GatherDraws(const RenderFrame& frame, const CameraPass& pass, DrawList& out, RenderStats& stats) {
  const CameraItem& cam = *pass.camera;
  out.Clear();
  // The size is read before the insertion, so new pointers get 0, 1, 2 and known ones keep their
  // number. Materials and meshes share this one count.
  auto rank = [&](const void* p) {
    return out.ranks.try_emplace(p, static_cast<uint32_t>(out.ranks.size())).first->second;
  };
  Frustum fr(pass.viewProj);
  for (size_t i = 0; i < frame.draws.size(); ++i) {
    const DrawItem& d = frame.draws[i];
    if (!d.mesh || !d.material || d.shadows == ShadowCastingMode::ShadowsOnly ||
        !InMask(cam.cullingMask, d.layer))
      continue;
    if (d.mesh->triangles.empty()) continue;
    Vec3 c;
    float r;
    WorldSphere(d, c, r);
    if (!fr.Sphere(c, r)) {
      ++stats.culled;
      continue;
    }
    // Depth along the view axis, not straight distance. The size test below is 2r * pixelsPerMetre
    // / dist < minPixels, multiplied out: with r 0.05, 1000 pixels per metre and a minimum of 2,
    // it culls beyond 50 m. Requiring dist > r exempts spheres that reach the camera plane.
    float dist = glm::dot(c - cam.position, cam.forward);
    // Smaller than the picture's least detail (a far bolt, a small prop across the map):
    // not drawn.
    if (pass.pixelsPerMetre > 0 && dist > r && 2 * r * pass.pixelsPerMetre < pass.minPixels * dist) {
      ++stats.culled;
      continue;
    }
    int q = d.material->renderQueue();
    if (BlendOf(*d.material) == Blend::Opaque && q < Queue(RenderQueue::FirstTransparent))
      out.opaque.push_back({q, dist, DrawKind::Mesh, i, rank(d.material), rank(d.mesh)});
    else
      out.transparent.push_back({q, dist, DrawKind::Mesh, i});
  }
  auto distOf = [&](const Vec3& p) { return glm::dot(p - cam.position, cam.forward); };
  auto queueOf = [](const Material* m) { return m ? m->renderQueue() : Queue(RenderQueue::Transparent); };
  for (size_t i = 0; i < frame.billboards.size(); ++i) {
    const BillboardItem& b = frame.billboards[i];
    if (b.particles.empty() || !InMask(cam.cullingMask, b.layer)) continue;
    // One entry stands for the whole particle set, sorted by its mean position; the empty check
    // above keeps the division valid.
    Vec3 mid(0);
    for (const auto& pt : b.particles) mid += pt.position;
    mid /= static_cast<float>(b.particles.size());
    out.transparent.push_back({queueOf(b.material), distOf(mid), DrawKind::Billboards, i});
  }
  for (size_t i = 0; i < frame.lines.size(); ++i) {
    const LineItem& l = frame.lines[i];
    if (l.points.size() < 2 || !InMask(cam.cullingMask, l.layer)) continue;
    out.transparent.push_back({queueOf(l.material), distOf(l.points[0]), DrawKind::Line, i});
  }
  for (size_t i = 0; i < frame.texts.size(); ++i) {
    const TextItem& t = frame.texts[i];
    if (t.glyphs.empty() || !InMask(cam.cullingMask, t.layer)) continue;
    out.transparent.push_back({queueOf(t.material), distOf(Vec3(t.model[3])), DrawKind::Text, i});
  }
}

}  // namespace kc
