// The forward renderer: draws a RenderFrame into a framebuffer. Per camera in depth order:
//   gather   the lights that reach it and the items it sees (DrawGather.cpp);
//   sort     opaque by material and mesh, transparent back to front (DrawSort.cpp);
//   shadow   the sun's shadow map, when the sun casts shadows (ShadowPass);
//   main     clear, opaque meshes, sky, projectors, transparent things (MainPass), into
//            the window or, when the camera has image effects, into its own picture;
//   post     the camera's image effects on that picture, then into its viewport (PostChain).
// Each stage owns its programs and render targets.
#pragma once

#include <functional>
#include <memory>

#include "platform/render/CameraPass.h"
#include "platform/render/DrawList.h"
#include "platform/render/PostChain.h"

namespace kc {

class GpuResources;
class MainPass;
class RenderTexture;
class ShadowPass;

class SceneRenderer {
 public:
  explicit SceneRenderer(GpuResources& gpu);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws the frame into framebuffer target (0: the window) of that size.
  void Render(const RenderFrame& frame, int width, int height, unsigned target = 0);

  // Graphics::Blit and Graphics::PostProcess.
  void Blit(RenderTexture& src, RenderTexture& dst, const Material* material);
  void PostProcess(const PostProcessSettings& s, RenderTexture& src, RenderTexture& dst);

  // Runs a component's OnRenderImage; set by the window.
  PostChain::EffectRunner runImageEffect;

  int shadowMapSize = 1024;
  float shadowDistance = 40;  // metres ahead of the camera that the shadow map covers

  using Stats = RenderStats;
  const Stats& stats() const { return stats_; }

 private:
  void RenderCamera(const RenderFrame& frame, const CameraItem& cam, int width, int height, unsigned target);

  GpuResources& gpu_;
  Stats stats_;
  std::unique_ptr<ShadowPass> shadow_;
  std::unique_ptr<MainPass> main_;
  std::unique_ptr<PostChain> post_;
  DrawList list_;
};

}  // namespace kc
