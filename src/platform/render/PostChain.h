// A camera's image effects and the copies around them. A camera with effects draws into
// its viewport of the frame's picture as any other; that part is then copied into a
// picture of its own (RunEffects), the effects run in component order, each reading the
// latest picture and writing the next (one that leaves its destination unwritten passes
// the picture on), and the result is drawn back into the viewport (its colour only: the
// glow the camera's things keep in alpha stays). Also serves Graphics::Blit and the
// built-in post-processing (bloom, tint, vignette, brightness/contrast/saturation,
// glitch).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <tuple>

#include "platform/render/CameraPass.h"

namespace kc {

class GlProgram;
class GpuResources;
class RenderTexture;
class SceneRenderer;
struct PostProcessSettings;

class PostChain {
 public:
  using EffectRunner = std::function<void(Component&, RenderTexture& src, RenderTexture& dst)>;

  PostChain(SceneRenderer& owner, GpuResources& gpu, RenderStats& stats);
  ~PostChain();
  PostChain(const PostChain&) = delete;
  PostChain& operator=(const PostChain&) = delete;

  // Copies the camera's viewport (vx, vy, w x h) of framebuffer scene into a picture,
  // runs the camera's effects on it and draws the result back.
  void RunEffects(const CameraItem& cam, unsigned scene, int vx, int vy, int w, int h,
                  const EffectRunner& runComponent);

  void Blit(RenderTexture& src, RenderTexture& dst, const Material* material);
  void PostProcess(const PostProcessSettings& s, RenderTexture& src, RenderTexture& dst);
  // Seconds for animated effects (the glitch).
  void SetTime(float t) { time_ = t; }

 private:
  struct Programs;
  RenderTexture& Temp(int w, int h, int slot);
  void Fullscreen(RenderTexture* dst, int w, int h);
  void Glitch(GlProgram& p, float intensity, const Material* material);

  SceneRenderer& owner_;
  GpuResources& gpu_;
  RenderStats& stats_;
  std::unique_ptr<Programs> programs_;
  std::map<std::tuple<int, int, int>, std::unique_ptr<RenderTexture>> temps_;
  unsigned emptyVao_ = 0;
  float time_ = 0;
};

}  // namespace kc
