#include "platform/render/MeshRenderer.h"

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

KC_COMPONENT(MeshRenderer);

}  // namespace kc
