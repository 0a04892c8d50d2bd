// The sun's shadow map: the opaque casters in the sun's light, drawn from the sun into a
// depth texture that covers `distance` metres ahead of the camera. Owns the maps (their own
// render targets) and the depth program.
//
// The map is kept from frame to frame: casters that did not move since the last frame
// are drawn into a static map, redrawn only when the light, the map's place or that set
// of casters changes (in the garage: when the camera moves to another room); the casters
// that move (a car on the turntable) are drawn each frame over a copy of it. When nothing
// moves, the map is not drawn at all.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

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

  // Draws (or keeps) the map for pass.sun and sets pass's shadow fields.
  void Render(const RenderFrame& frame, CameraPass& pass, int mapSize, float distance, RenderStats& stats);
  // The depth texture the scene reads (0 before the first map).
  unsigned texture() const { return current_; }
  // Forget the kept maps (the next frame draws them afresh).
  void Invalidate() { staticValid_ = false; }

 private:
  struct Map {
    unsigned fbo = 0, tex = 0;
    void Make(int size);
    void Free();
  };
  // One caster as the kept map knows it.
  struct Caster {
    const void* source;
    const Mesh* mesh;
    Mat4 model;
    bool operator==(const Caster& o) const {
      return source == o.source && mesh == o.mesh && model == o.model;
    }
  };
  void DrawCasters(GlProgram& p, std::vector<const DrawItem*>& casters, RenderStats& stats);

  GpuResources& gpu_;
  std::unique_ptr<GlProgram> program_;
  InstanceBuffer instances_;
  Map static_, work_;
  int size_ = 0;
  unsigned current_ = 0;
  // Where each caster was last frame, by its source and mesh.
  std::unordered_map<const void*, std::vector<std::pair<const Mesh*, Mat4>>> last_;
  std::unordered_map<const void*, std::vector<std::pair<const Mesh*, Mat4>>> now_;
  // What the static map holds.
  bool staticValid_ = false;
  Mat4 staticLight_{0.0f};
  std::vector<Caster> staticSet_, scratchSet_;
  std::vector<const DrawItem*> still_, moving_;
};

}  // namespace kc
