// The camera's picture into the bound render target: the clear its flags ask for (inside
// the scissor rectangle when one is on), opaque meshes in the sorted order (runs of one
// mesh and material as one instanced draw), the sky where nothing was drawn, projectors
// added onto the opaque meshes they reach, then the transparent things back to front
// (meshes, particles, line ribbons, 3D text). Owns the scene programs it draws with.
#pragma once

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

 private:
  struct Programs;
  struct State;
  void Clear(const RenderFrame& frame, const CameraItem& cam);
  void UseProgram(GlProgram& p, State& s);
  void SetMaterial(GlProgram& p, const Material& m, ShaderMode mode);
  void DrawMeshItem(const DrawItem& d, bool draw, State& s);
  void DrawOpaque(const DrawList& list, State& s);
  void DrawSky(State& s);
  void DrawProjectors(State& s);
  void DrawTransparent(const DrawList& list, State& s);
  void DrawDynamic(const std::vector<float>& vertices, const Material* material, ShaderMode mode,
                   const Mat4& model, const Texture* texture, const Color& tint, State& s);

  GpuResources& gpu_;
  std::unique_ptr<Programs> programs_;
  InstanceBuffer instances_;
  std::vector<const DrawItem*> visibleOpaque_;
  std::vector<float> vertices_;
  unsigned emptyVao_ = 0;
  unsigned dynVao_ = 0;
  unsigned dynVbo_ = 0;
};

}  // namespace kc
