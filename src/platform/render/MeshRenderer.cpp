/*
 * Turns a mesh and its materials into draw items for the frame.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderRegistry.h"

namespace kc {

void MeshRenderer::Describe(Schema<MeshRenderer>& s) {
  s.Inherit<Renderer>();
  s.Field("mesh", &MeshRenderer::mesh);
  s.Field("primitive", &MeshRenderer::primitive);
}

std::shared_ptr<Mesh> MeshRenderer::resolvedMesh() {
  if (mesh) return mesh;
  if (primitive.empty()) return nullptr;
  return world().System<RenderRegistry>().Primitive(ParsePrimitive(primitive));
}

void MeshRenderer::Submit(RenderFrame& frame, const SubmitContext& ctx) {
  auto m = resolvedMesh();
  if (!m) return;
  DrawItem d;
  d.source = this;
  // A raw pointer: m is released on return, so another owner must keep the mesh alive until the
  // frame is drawn.
  d.mesh = m.get();
  d.model = transform().localToWorld();
  d.layer = entity().layer();
  d.shadows = shadowCastingMode;
  d.receiveShadows = receiveShadows;
  // Empty slots are skipped, so three slots with one empty give two items; the missing material is
  // used only when no slot holds one.
  bool any = false;
  for (const auto& mat : sharedMaterials())
    if (mat) {
      d.material = mat.get();
      frame.draws.push_back(d);
      any = true;
    }
  if (!any) {
    d.material = ctx.missingMaterial;
    frame.draws.push_back(d);
  }
}

KC_COMPONENT(MeshRenderer);

}  // namespace kc
