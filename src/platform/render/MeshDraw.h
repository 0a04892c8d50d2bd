// Drawing mesh items with a scene program: one at a time (model and normal matrices as
// uniforms), or many copies of one mesh in one instanced draw (model matrices in a buffer
// of per-instance attributes). The shadow and main passes share these.
#pragma once

#include <vector>

#include "platform/render/CameraPass.h"

namespace kc {

class GpuResources;
class GlProgram;
class Mesh;

void DrawMesh(GpuResources& gpu, GlProgram& p, const DrawItem& d, RenderStats& stats);
// The same without the normal matrix (depth-only programs).
void DrawMeshDepth(GpuResources& gpu, GlProgram& p, const DrawItem& d, RenderStats& stats);

class InstanceBuffer {
 public:
  InstanceBuffer();
  ~InstanceBuffer();
  InstanceBuffer(const InstanceBuffer&) = delete;
  InstanceBuffer& operator=(const InstanceBuffer&) = delete;

  // Copies of mesh, one per model matrix, in one draw; the program's uInstanced is on
  // only for it.
  void Draw(GpuResources& gpu, GlProgram& p, const Mesh& mesh, const std::vector<Mat4>& models,
            RenderStats& stats);
  // Scratch space for the caller's matrices.
  std::vector<Mat4> models;

 private:
  unsigned vbo_ = 0;
};

}  // namespace kc
