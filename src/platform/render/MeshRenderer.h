// Draws a mesh (a file or a built-in primitive: "Cube", "Sphere", "Cylinder", "Plane",
// "Quad", "Capsule") with the renderer's materials, one per sub-mesh (all slots draw the
// whole mesh; generated car bodies use one mesh per material).
#pragma once

#include <memory>
#include <string>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace kc {

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;  // wins over primitive when set
  std::string primitive;

  static void Describe(Schema<MeshRenderer>& s);
  // The mesh drawn: mesh, else the primitive; null when neither.
  std::shared_ptr<Mesh> resolvedMesh();
  // One draw item per material slot (the missing material when it has none).
  void Submit(RenderFrame& frame, const SubmitContext& ctx) override;
};

}  // namespace kc
