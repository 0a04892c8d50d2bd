// Projects its material ("Projector/Light": "_Color", cookie "_ShadowTex", "_FalloffTex")
// along its forward onto the surfaces in its frustum, added onto them (neon underglow).
#pragma once

#include <memory>

#include "platform/render/CullingMask.h"
#include "platform/render/RenderComponent.h"

namespace kc {

class Material;

class Projector : public RenderComponent {
 public:
  std::shared_ptr<Material> material;  // shared: changes show on every projector using it
  float nearClipPlane = 0.1f;
  float farClipPlane = 10;
  float fieldOfView = 60;  // degrees
  float aspectRatio = 1;
  bool orthographic = false;
  float orthographicSize = 2;  // half height, metres
  CullingMask ignoreLayers{0};

  static void Describe(Schema<Projector>& s);
  ProjectorItem ToItem() const;
  void Submit(RenderFrame& frame, const SubmitContext& ctx) override;
};

}  // namespace kc
