/*
 * Turns one RenderFrame into a finished picture. Render prepares the frame's shared state (stats,
 * stage clock, anisotropy, picture size), runs RenderCamera once per camera into the same picture,
 * then presents that picture if it was drawn off-screen. RenderCamera fills a CameraPass and the
 * draw list, which the shadow and main stages then read, so gathering has to come first. The
 * runner, settings and shadow distance are public and must be set before Render.
 */
#include "platform/render/SceneRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/GpuResources.h"
#include "platform/render/MainPass.h"
#include "platform/render/PresentPass.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShadowPass.h"

namespace kc {

CameraItem PerspectiveCamera(const Vec3& position, const Quat& rotation, float fovDegrees, float aspect,
                             float nearClip, float farClip) {
  CameraItem c;
  c.position = position;
  c.forward = rotation * kForward;
  // Rotation applies first, then translation; the inverse takes world points into camera space. An
  // unrotated camera at (0, 0, -5) sees the world's origin at z = 5, in front of it, as the
  // left-handed projection with -1 to 1 depth expects.
  Mat4 world = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
  c.view = glm::inverse(world);
  c.projection = glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, nearClip, farClip);
  c.nearClip = nearClip;
  c.farClip = farClip;
  return c;
}

SceneRenderer::SceneRenderer(GpuResources& gpu)
    : gpu_(gpu),
      shadow_(std::make_unique<ShadowPass>(gpu)),
      main_(std::make_unique<MainPass>(gpu)),
      post_(std::make_unique<PostChain>(*this, gpu, stats_)),
      present_(std::make_unique<PresentPass>(stats_)) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Blit(RenderTexture& src, RenderTexture& dst, const Material* material) {
  post_->Blit(src, dst, material);
}

void SceneRenderer::PostProcess(const PostProcessSettings& s, RenderTexture& src, RenderTexture& dst) {
  post_->PostProcess(s, src, dst);
}

namespace {
// Adds the time since `since` to `ms` once the GL has finished, and restarts `since`.
void StageTime(float& ms, std::chrono::steady_clock::time_point& since) {
  // With timing off this returns before glFinish, which would stall the CPU on every stage. With
  // it on, the wait makes the time cover the drawing itself and not just the issuing of commands.
  if (!StageTimesOn()) return;
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  ms += std::chrono::duration<float, std::milli>(now - since).count();
  since = now;
}
}  // namespace

void SceneRenderer::Render(const RenderFrame& frame, int width, int height, unsigned target) {
  // Assigned in place, because the post and present stages were handed a reference to this object.
  stats_ = {};
  if (StageTimesOn()) {
    // Finishes work queued before this frame, so that it is not counted in the first stage.
    glFinish();
    stageClock_ = std::chrono::steady_clock::now();
  }
  post_->SetTime(frame.time);
  gpu_.CollectGarbage();
  // anisotropy_ starts at 0, so the first frame applies any other setting, and later frames only a
  // change.
  if (anisotropy_ != settings.anisotropy) ApplyAnisotropy();
  std::vector<const CameraItem*> cams;
  for (const CameraItem& c : frame.cameras) cams.push_back(&c);
  // Lower depth draws first and higher depth over it. The sort is stable, so equal depths keep the
  // frame's order: depths 1, 0, 1 draw as second, first, third.
  std::stable_sort(cams.begin(), cams.end(),
                   [](const CameraItem* a, const CameraItem* b) { return a->depth < b->depth; });
  // The frame's picture: the window itself, or the scaled (and multisampled) one.
  const bool offscreen = PresentPass::Needed(settings);
  int pw = width, ph = height;
  unsigned picture = target;
  if (offscreen) {
    PresentPass::ScaledSize(settings, width, height, pw, ph);
    picture = present_->Begin(settings, pw, ph);
  }
  stats_.width = pw;
  stats_.height = ph;
  // RenderCamera divides by this, so a zero height gives 1. For a picture 432 high on a target of
  // 720 it is 0.6, and a full viewport counts as 432 / 0.6 = 720 pixels again.
  pictureScale_ = height > 0 ? static_cast<float>(ph) / static_cast<float>(height) : 1.0f;
  glBindFramebuffer(GL_FRAMEBUFFER, picture);
  if (cams.empty() || offscreen) {
    // Nothing renders: the screen shows black, as with no camera in a scene.
    glViewport(0, 0, pw, ph);
    // glClear obeys the scissor and the write masks, so state left by earlier drawing would
    // otherwise keep part of the old picture.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // Without cameras the black is opaque; an off-screen picture that cameras will draw into
    // starts with zero alpha.
    glClearColor(0, 0, 0, cams.empty() ? 1 : 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const CameraItem* c : cams) RenderCamera(frame, *c, pw, ph, picture);
  if (offscreen) present_->Present(settings, target, width, height);
  StageTime(stats_.presentMs, stageClock_);
  // RenderCamera leaves the scissor on and its own viewport set, so the whole target is restored
  // for whatever draws next.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void SceneRenderer::RenderCamera(const RenderFrame& frame, const CameraItem& cam, int width, int height,
                                 unsigned target) {
  // Counted before the size check, so a camera with an empty viewport is in the count too.
  ++stats_.cameras;
  // The rect is in fractions of the picture: x 0.5 and width 0.5 of 1280 pixels give a viewport
  // from 640, 640 wide.
  int vx = static_cast<int>(std::lround(cam.rect.x * width)),
      vy = static_cast<int>(std::lround(cam.rect.y * height));
  int vw = static_cast<int>(std::lround(cam.rect.z * width)),
      vh = static_cast<int>(std::lround(cam.rect.w * height));
  vx = std::clamp(vx, 0, width);
  vy = std::clamp(vy, 0, height);
  // Limited to the room left after the origin: x 0.75 and width 0.5 of 1280 give 960 and 640, cut
  // to 320.
  vw = std::clamp(vw, 0, width - vx);
  vh = std::clamp(vh, 0, height - vy);
  if (vw <= 0 || vh <= 0) return;

  // Gather and sort.
  CameraPass pass;
  pass.camera = &cam;
  pass.picture = &settings;
  pass.viewProj = cam.projection * cam.view;
  // A perspective projection: what one metre covers at one metre, in pixels.
  // Counted in the window's pixels, so that what is drawn does not change with the
  // render scale.
  if (cam.projection[3][3] == 0.0f)
    pass.pixelsPerMetre = 0.5f * cam.projection[1][1] * static_cast<float>(vh) / pictureScale_;
  pass.minPixels = std::max(settings.minPixels, 0.0f);
  GatherLights(frame, pass);
  SetLighting(frame, pass);
  GatherDraws(frame, pass, list_, stats_);
  SortDraws(frame, list_);
  // Gathering and sorting count as main time; the draw below adds to the same figure.
  StageTime(stats_.mainMs, stageClock_);

  // Shadow.
  if (pass.sun && pass.sun->shadows && settings.shadows != ShadowFilter::Off)
    shadow_->Render(frame, pass, settings.shadowMapSize, shadowDistance, stats_);
  StageTime(stats_.shadowMs, stageClock_);

  // Main, into the camera's viewport of the frame's picture (the scissor keeps the clear
  // inside it).
  pass.viewport = {vx, vy, vw, vh};
  // Bound after the shadow stage, which draws into a map of its own.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  main_->Draw(frame, pass, list_, stats_);
  StageTime(stats_.mainMs, stageClock_);

  // Post.
  if (!cam.effects.empty()) post_->RunEffects(cam, target, vx, vy, vw, vh, runImageEffect);
  StageTime(stats_.postMs, stageClock_);
}

void SceneRenderer::ApplyAnisotropy() {
  anisotropy_ = settings.anisotropy;
  gpu_.SetAnisotropy(anisotropy_);
}

}  // namespace kc
