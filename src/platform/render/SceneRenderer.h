// The forward renderer: draws a RenderFrame into the current window's framebuffer. Per
// camera in depth order: clear, sky, opaque meshes (front to back), projectors, then
// transparent meshes, particles, lines and 3D text (back to front), then the camera's
// image effects. One directional light (the sun) casts shadows through one shadow map
// that honours each renderer's shadow mode.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderFrame.h"

namespace kc {

class GpuResources;
class GlProgram;
class Log;
class RenderTexture;

class SceneRenderer {
 public:
  explicit SceneRenderer(GpuResources& gpu);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws the frame into framebuffer target (0: the window) of that size.
  void Render(const RenderFrame& frame, int width, int height, unsigned target = 0);

  // Graphics::Blit.
  void Blit(RenderTexture& src, RenderTexture& dst, const Material* material);

  // Runs a component's OnRenderImage; set by the window.
  std::function<void(Component&, RenderTexture& src, RenderTexture& dst)> runImageEffect;

  int shadowMapSize = 1024;
  float shadowDistance = 40;  // metres ahead of the camera that the shadow map covers

  struct Stats {
    int cameras = 0;
    int drawCalls = 0;
    int culled = 0;
    int shadowCasters = 0;
    int instanced = 0;  // objects drawn through instanced draws
  };
  const Stats& stats() const { return stats_; }

 private:
  struct Programs;
  struct Pass;
  void RenderCamera(const RenderFrame& frame, const CameraItem& cam, int width, int height, unsigned target);
  void RenderShadowMap(const RenderFrame& frame, const CameraItem& cam, const LightItem& sun, Mat4& lightViewProj);
  void DrawSky(const RenderFrame& frame, const CameraItem& cam, const Mat4& viewProj, const LightItem* sun);
  void DrawScene(const RenderFrame& frame, const CameraItem& cam, Pass& pass, const LightItem* skySun);
  void SetCommon(GlProgram& p, const RenderFrame& frame, const CameraItem& cam, const Pass& pass);
  void SetMaterial(GlProgram& p, const Material& m, int mode);
  void DrawMesh(GlProgram& p, const DrawItem& d);
  // One draw of many copies of a mesh, each with its own model matrix.
  void DrawInstanced(GlProgram& p, const Mesh& mesh, const std::vector<Mat4>& models);
  void DrawProjectors(const RenderFrame& frame, const CameraItem& cam, const Pass& pass,
                      const std::vector<const DrawItem*>& visible);
  void DrawDynamic(const std::vector<float>& vertices, const Material* material, int mode, const Mat4& model,
                   const Texture* texture, const RenderFrame& frame, const CameraItem& cam, const Pass& pass,
                   const Color& tint);
  void ApplyEffects(const RenderFrame& frame, const CameraItem& cam, RenderTexture*& current, int w, int h);
  void RunPost(const PostProcessSettings& s, RenderTexture& src, RenderTexture& dst, float time);
  void Fullscreen(GlProgram& p, RenderTexture* dst, int w, int h);
  RenderTexture& Temp(int w, int h, int slot);
  void SetBlend(int blend);

  GpuResources& gpu_;
  std::unique_ptr<Programs> programs_;
  std::map<std::tuple<int, int, int>, std::unique_ptr<RenderTexture>> temps_;
  unsigned shadowFbo_ = 0;
  unsigned shadowTex_ = 0;
  int shadowTexSize_ = 0;
  unsigned emptyVao_ = 0;
  unsigned dynVao_ = 0;
  unsigned dynVbo_ = 0;
  unsigned instanceVbo_ = 0;
  std::vector<Mat4> instances_;
  Stats stats_;
  float time_ = 0;
};

}  // namespace kc
