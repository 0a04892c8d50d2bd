// The forward renderer: draws a RenderFrame into a framebuffer with the picture's
// settings. Per camera in depth order:
//   gather   the lights that reach it and the items it sees (DrawGather.cpp);
//   sort     opaque front to back by groups of material and mesh, transparent back to
//            front (DrawSort.cpp);
//   shadow   the sun's shadow map, kept while nothing in it moves (ShadowPass);
//   main     clear, opaque meshes, sky, projectors, transparent things (MainPass), into
//            its viewport of the frame's picture;
//   post     the camera's image effects on its part of the picture (PostChain).
// Then, once a frame, present: the picture (of the render scale's size, multisampled with
// MSAA) resolved, with its glow and edge filter, onto the window (PresentPass); with
// neither scale, anti-aliasing nor bloom the cameras draw straight into the window.
// Each stage owns its programs and render targets.
#pragma once

#include <chrono>

#include <functional>
#include <memory>

#include "platform/render/CameraPass.h"
#include "platform/render/DrawList.h"
#include "platform/render/PictureSettings.h"
#include "platform/render/PostChain.h"

namespace kc {

class GpuResources;
class MainPass;
class PresentPass;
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

  // What the picture does; the window sets it every frame from the quality level.
  PictureSettings settings;
  float shadowDistance = 40;  // metres ahead of the camera that the shadow map covers

  using Stats = RenderStats;
  const Stats& stats() const { return stats_; }

 private:
  void RenderCamera(const RenderFrame& frame, const CameraItem& cam, int width, int height, unsigned target);
  void ApplyAnisotropy();

  GpuResources& gpu_;
  Stats stats_;
  float pictureScale_ = 1;  // the 3D picture's height against the target's
  std::chrono::steady_clock::time_point stageClock_;
  std::unique_ptr<ShadowPass> shadow_;
  std::unique_ptr<MainPass> main_;
  std::unique_ptr<PostChain> post_;
  std::unique_ptr<PresentPass> present_;
  DrawList list_;
  int anisotropy_ = 0;
};

}  // namespace kc
