// A light: directional (the sun: its forward is where it shines), point or spot. The
// brightest directional light with shadows casts the scene's one shadow map.
#pragma once

#include "platform/render/CullingMask.h"
#include "platform/render/RenderComponent.h"

namespace kc {

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public RenderComponent {
 public:
  LightType type = LightType::Directional;  // 0 spot, 1 directional, 2 point
  Color color = Color::White();
  float intensity = 1;
  float range = 10;      // metres, point and spot
  float spotAngle = 30;  // degrees, the whole cone
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1;
  CullingMask cullingMask;

  static void Describe(Schema<Light>& s);
  LightItem ToItem() const;
  void Submit(RenderFrame& frame, const SubmitContext& ctx) override;
};

}  // namespace kc
