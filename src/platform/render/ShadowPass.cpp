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

ShadowPass::ShadowPass(GpuResources& gpu) : gpu_(gpu), program_(std::make_unique<GlProgram>()) {
  program_->BuildOrThrow(shaders::kShadowVertex, shaders::kShadowFragment, "shadow");
}

ShadowPass::~ShadowPass() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (tex_) glDeleteTextures(1, &tex_);
}

void ShadowPass::Allocate(int size) {
  if (tex_) glDeleteTextures(1, &tex_);
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  glGenTextures(1, &tex_);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  size_ = size;
}

void ShadowPass::Render(const RenderFrame& frame, CameraPass& pass, int mapSize, float distance,
                        RenderStats& stats) {
  const CameraItem& cam = *pass.camera;
  const LightItem& sun = *pass.sun;
  if (size_ != mapSize) Allocate(mapSize);
  Vec3 dir = glm::normalize(sun.direction);
  float radius = distance * 0.5f;
  Vec3 centre = cam.position + glm::normalize(cam.forward) * radius * 0.8f;
  // Snap the centre to shadow-map texels so edges do not crawl as the camera moves.
  Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 view = glm::lookAtLH(Vec3(0), dir, up);
  float texel = 2 * radius / static_cast<float>(mapSize);
  Vec3 lc = Vec3(view * Vec4(centre, 1));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  centre = Vec3(glm::inverse(view) * Vec4(lc, 1));
  view = glm::lookAtLH(centre - dir * 150.0f, centre, up);
  Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.5f, 300.0f);
  const Mat4 lightViewProj = proj * view;

  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, mapSize, mapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glDisable(GL_CULL_FACE);
  GlProgram& p = *program_;
  p.Use();
  p.Set("uViewProj", lightViewProj);
  p.Set("uInstanced", 0);
  Frustum fr(lightViewProj);
  casters_.clear();
  for (const DrawItem& d : frame.draws) {
    if (!d.mesh || !d.material || d.shadows == ShadowCastingMode::Off) continue;
    if (!InMask(cam.cullingMask, d.layer) || !InMask(sun.cullingMask, d.layer)) continue;
    if (BlendOf(*d.material) != Blend::Opaque || d.mesh->triangles.empty()) continue;
    Vec3 c;
    float r;
    WorldSphere(d, c, r);
    if (fr.Sphere(c, r)) casters_.push_back(&d);
  }
  std::sort(casters_.begin(), casters_.end(),
            [](const DrawItem* a, const DrawItem* b) { return std::less<const Mesh*>()(a->mesh, b->mesh); });
  stats.shadowCasters = static_cast<int>(casters_.size());
  for (size_t i = 0; i < casters_.size();) {
    size_t j = i + 1;
    while (j < casters_.size() && casters_[j]->mesh == casters_[i]->mesh) ++j;
    if (j - i >= 4) {
      instances_.models.clear();
      for (size_t k = i; k < j; ++k) instances_.models.push_back(casters_[k]->model);
      instances_.Draw(gpu_, p, *casters_[i]->mesh, instances_.models, stats);
    } else {
      for (size_t k = i; k < j; ++k) DrawMeshDepth(gpu_, p, *casters_[k], stats);
    }
    i = j;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  pass.lightViewProj = lightViewProj;
  pass.shadowOn = true;
  pass.shadowStrength = sun.shadowStrength;
  pass.shadowMap = tex_;
}

}  // namespace kc
