/*
 * Draws the sun's depth map in two layers and hands the result to the camera pass. Render fits a
 * box in light space ahead of the camera, splits the casters by comparing them with the previous
 * call, redraws the static map only when its content would differ, and draws moving casters over a
 * copy in the work map. Both maps share one size and one light matrix. The GL context must be
 * current from the constructor to the destructor.
 */
#include "platform/render/ShadowPass.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/GlProgram.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Material.h"
#include "platform/render/shaders/MeshShaders.h"

namespace kc {

// Frees the old pair first, so it can be called again for another size. It leaves the new
// framebuffer and texture bound.
void ShadowPass::Map::Make(int size) {
  Free();
  glGenFramebuffers(1, &fbo);
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With the compare mode on, a shadow sampler returns the result of the LEQUAL test and not the
  // stored depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
  // The framebuffer has no colour attachment, so drawing and reading colour are turned off;
  // otherwise some GL versions treat it as incomplete.
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

void ShadowPass::Map::Free() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (tex) glDeleteTextures(1, &tex);
  // Zero marks both as gone, so a second Free does not delete names that GL may have reused.
  fbo = tex = 0;
}

ShadowPass::ShadowPass(GpuResources& gpu) : gpu_(gpu), program_(std::make_unique<GlProgram>()) {
  program_->BuildOrThrow(shaders::kShadowVertex, shaders::kShadowFragment, "shadow");
}

ShadowPass::~ShadowPass() {
  static_.Free();
  work_.Free();
}

void ShadowPass::DrawCasters(GlProgram& p, std::vector<const DrawItem*>& casters, RenderStats& stats) {
  // Puts casters with the same mesh side by side so that they can share a draw. std::less orders
  // unrelated pointers, which a plain < does not promise. The caller's vector is reordered.
  std::stable_sort(casters.begin(), casters.end(), [](const DrawItem* a, const DrawItem* b) {
    return std::less<const Mesh*>()(a->mesh, b->mesh);
  });
  for (size_t i = 0; i < casters.size();) {
    size_t j = i + 1;
    while (j < casters.size() && casters[j]->mesh == casters[i]->mesh) ++j;
    // Runs of four or more go out as one instanced draw, shorter ones singly. Five casters of one
    // mesh and one of another give an instanced run with i = 0, j = 5, then a single draw with i =
    // 5, j = 6.
    if (j - i >= 4) {
      instances_.models.clear();
      for (size_t k = i; k < j; ++k) instances_.models.push_back(casters[k]->model);
      instances_.Draw(gpu_, p, *casters[i]->mesh, instances_.models, stats);
    } else {
      for (size_t k = i; k < j; ++k) DrawMeshDepth(gpu_, p, *casters[k], stats);
    }
    i = j;
  }
}

void ShadowPass::Render(const RenderFrame& frame, CameraPass& pass, int mapSize, float distance,
                        RenderStats& stats) {
  const CameraItem& cam = *pass.camera;
  const LightItem& sun = *pass.sun;
  mapSize = std::clamp(mapSize, 64, 4096);
  // size_ starts at 0, below the clamp's lower bound, so the first call makes both maps. New
  // textures hold no usable depth, hence the reset of staticValid_.
  if (size_ != mapSize) {
    static_.Make(mapSize);
    work_.Make(mapSize);
    size_ = mapSize;
    staticValid_ = false;
  }
  Vec3 dir = glm::normalize(sun.direction);
  float radius = distance * 0.5f;
  Vec3 centre = cam.position + glm::normalize(cam.forward) * radius * 0.8f;
  // Snap the centre to a coarse grid in the light's plane: edges do not crawl as the
  // camera moves, and the map stays the same (and is kept) while the camera moves a
  // little.
  Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // This view only rotates, so the snapping grid stays fixed in the world. Up changes to Z when
  // the light is within about 8 degrees of vertical, where Y would be nearly parallel to dir and
  // the axes would collapse.
  Mat4 view = glm::lookAtLH(Vec3(0), dir, up);
  // With a distance of 100 the radius is 50 and the step 6.25, so a light-space x of 20 snaps to
  // 18.75.
  const float step = radius / 8.0f;
  Vec3 lc = Vec3(view * Vec4(centre, 1));
  lc.x = std::floor(lc.x / step) * step;
  lc.y = std::floor(lc.y / step) * step;
  lc.z = std::floor(lc.z / step) * step;
  centre = Vec3(glm::inverse(view) * Vec4(lc, 1));
  // The eye stands 150 metres back along the light, so the depth range of 0.5 to 300 reaches about
  // equally far before and behind the centre.
  view = glm::lookAtLH(centre - dir * 150.0f, centre, up);
  Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.5f, 300.0f);
  const Mat4 lightViewProj = proj * view;

  // The casters in the map, split into those that stayed where they were last frame and
  // those that moved (or are new). A renderer with several materials submits its mesh
  // once per material: it casts once.
  Frustum fr(lightViewProj);
  now_.clear();
  still_.clear();
  moving_.clear();
  for (const DrawItem& d : frame.draws) {
    if (!d.mesh || !d.material || d.shadows == ShadowCastingMode::Off) continue;
    if (!InMask(cam.cullingMask, d.layer) || !InMask(sun.cullingMask, d.layer)) continue;
    if (BlendOf(*d.material) != Blend::Opaque || d.mesh->triangles.empty()) continue;
    Vec3 c;
    float r;
    WorldSphere(d, c, r);
    if (!fr.Sphere(c, r)) {
      ++stats.shadowCulled;
      continue;
    }
    // Without a source there is nothing to look up from last frame, so the caster counts as moving
    // every time and skips the duplicate check.
    if (!d.source) {
      moving_.push_back(&d);
      continue;
    }
    auto& mine = now_[d.source];
    auto same = [&](const std::pair<const Mesh*, Mat4>& e) {
      return e.first == d.mesh && e.second == d.model;
    };
    if (std::any_of(mine.begin(), mine.end(), same)) continue;
    mine.emplace_back(d.mesh, d.model);
    auto was = last_.find(d.source);
    // A caster coming to rest counts as moving in the frame it arrives and joins the still set in
    // the next, which redraws the static map. The same goes for one that was culled last frame,
    // since it left no entry in last_.
    const bool stayed = was != last_.end() && std::any_of(was->second.begin(), was->second.end(), same);
    (stayed ? still_ : moving_).push_back(&d);
  }
  last_.swap(now_);
  stats.shadowCasters = static_cast<int>(still_.size() + moving_.size());

  GlProgram& p = *program_;
  auto begin = [&](unsigned fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, mapSize, mapSize);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glDisable(GL_CULL_FACE);
    p.Use();
    p.Set("uViewProj", lightViewProj);
    p.Set("uInstanced", 0);
  };

  // Must be filled before DrawCasters sorts still_. The comparison with staticSet_ depends on
  // order, so both lists have to be in the order of frame.draws.
  scratchSet_.clear();
  for (const DrawItem* d : still_) scratchSet_.push_back({d->source, d->mesh, d->model});
  const bool staticSame = staticValid_ && staticLight_ == lightViewProj && scratchSet_ == staticSet_;
  if (!staticSame) {
    begin(static_.fbo);
    // begin() has to come first, because a depth clear obeys the bound framebuffer, the depth mask
    // and the scissor test.
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawCasters(p, still_, stats);
    staticSet_.swap(scratchSet_);
    staticLight_ = lightViewProj;
    staticValid_ = true;
  }
  if (moving_.empty()) {
    current_ = static_.tex;
    stats.shadowKept = staticSame;
  } else {
    // The moving casters over a copy of the kept map.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, work_.fbo);
    glBlitFramebuffer(0, 0, mapSize, mapSize, 0, 0, mapSize, mapSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // No clear here: the copied depth must remain, so that the LESS test keeps the nearer of still
    // and moving casters. begin() also binds the work map for both reading and drawing again after
    // the blit.
    begin(work_.fbo);
    DrawCasters(p, moving_, stats);
    current_ = work_.tex;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  pass.lightViewProj = lightViewProj;
  pass.shadowOn = true;
  pass.shadowStrength = sun.shadowStrength;
  pass.shadowMap = current_;
  // One texel in texture coordinates. At radius 50 and size 2048 a texel covers 100 / 2048, about
  // 0.049 metres, which makes the normal bias below about 0.073.
  const float texel = 1.0f / static_cast<float>(mapSize);
  pass.shadowTexel = Vec2(texel);
  // About one and a half texels of the map, in metres.
  pass.shadowNormalBias = 1.5f * 2.0f * radius * texel;
}

}  // namespace kc
