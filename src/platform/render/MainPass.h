// The camera's picture into the bound render target: the clear its flags ask for (inside
// the scissor rectangle when one is on), with the picture's depth pre-pass the opaque
// meshes' depth, then opaque meshes in the sorted order (runs of one mesh and material as
// one instanced draw), the sky where nothing was drawn, projectors added onto the opaque
// meshes they reach, then the transparent things back to front (meshes, particles, line
// ribbons, 3D text). Owns the scene programs it draws with; the lit ones are built per
// shader mode and picture settings when first used (LitProgram).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/MeshDraw.h"

namespace kc {

class GpuResources;
class GlProgram;

class MainPass {
 public:
  explicit MainPass(GpuResources& gpu);
  ~MainPass();
  MainPass(const MainPass&) = delete;
  MainPass& operator=(const MainPass&) = delete;

  void Draw(const RenderFrame& frame, const CameraPass& pass, const DrawList& list, RenderStats& stats);
  // Scene programs built so far.
  int programCount() const;

 private:
  struct Programs;
  struct State;
  struct Scene;
  Scene& LitProgram(ShaderMode mode, const PictureSettings& s);
  void Clear(const RenderFrame& frame, const CameraItem& cam);
  void UseProgram(Scene& p, State& s);
  void SetMaterial(Scene& p, const Material& m, ShaderMode mode, Blend blend);
  void DrawMeshItem(const DrawItem& d, bool draw, State& s);
  void DrawDepth(const DrawList& list, State& s);
  void DrawOpaque(const DrawList& list, State& s);
  void DrawSky(State& s);
  void DrawProjectors(State& s);
  void DrawTransparent(const DrawList& list, State& s);
  void DrawDynamic(const std::vector<float>& vertices, const Material* material, ShaderMode mode,
                   const Mat4& model, const Texture* texture, const Color& tint, State& s);

  GpuResources& gpu_;
  std::unique_ptr<Programs> programs_;
  std::map<int, std::unique_ptr<Scene>> lit_;
  uint64_t passCount_ = 0;
  InstanceBuffer instances_;
  std::vector<const DrawItem*> visibleOpaque_;
  std::vector<float> vertices_;
  unsigned emptyVao_ = 0;
  unsigned dynVao_ = 0;
  unsigned dynVbo_ = 0;
};

}  // namespace kc
