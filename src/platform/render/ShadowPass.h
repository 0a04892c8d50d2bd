// The sun's shadow map: the opaque casters in the sun's light, drawn from the sun into a
// depth texture that covers shadowDistance metres ahead of the camera. Owns the map (its
// own render target) and the depth program.
#pragma once

#include <memory>

#include "platform/render/CameraPass.h"
#include "platform/render/MeshDraw.h"

namespace kc {

class GpuResources;
class GlProgram;

class ShadowPass {
 public:
  explicit ShadowPass(GpuResources& gpu);
  ~ShadowPass();
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;

  // Draws the map for pass.sun and sets pass's shadow fields.
  void Render(const RenderFrame& frame, CameraPass& pass, int mapSize, float distance, RenderStats& stats);
  // The depth texture (0 before the first map).
  unsigned texture() const { return tex_; }

 private:
  void Allocate(int size);

  GpuResources& gpu_;
  std::unique_ptr<GlProgram> program_;
  InstanceBuffer instances_;
  std::vector<const DrawItem*> casters_;
  unsigned fbo_ = 0;
  unsigned tex_ = 0;
  int size_ = 0;
};

}  // namespace kc
