/*
 * Copies a light's settings and its transform's pose into a LightItem for the frame, so drawing
 * works from a snapshot.
 */
#include "platform/render/Light.h"

#include "platform/core/World.h"

namespace kc {

void Light::Describe(Schema<Light>& s) {
  s.Field("type", &Light::type);
  s.Field("color", &Light::color);
  s.Field("intensity", &Light::intensity);
  s.Field("range", &Light::range).Unit("metres");
  s.Field("spotAngle", &Light::spotAngle).Unit("degrees");
  s.Field("shadows", &Light::shadows);
  s.Field("shadowStrength", &Light::shadowStrength);
  s.Field("cullingMask", &Light::cullingMask);
}

LightItem Light::ToItem() const {
  LightItem l;
  l.type = type;
  l.position = transform().position();
  l.direction = transform().forward();
  l.color = color;
  l.intensity = intensity;
  l.range = range;
  l.spotAngle = spotAngle;
  // Hard and Soft both become true here; the difference between them is not passed on.
  l.shadows = shadows != LightShadows::None;
  l.shadowStrength = shadowStrength;
  l.cullingMask = cullingMask.value;
  return l;
}

void Light::Submit(RenderFrame& frame, const SubmitContext& ctx) {
  frame.lights.push_back(ToItem());
  // Compares addresses, so a null ctx.sun marks no light.
  frame.lights.back().isSun = this == ctx.sun;
}

KC_COMPONENT(Light);

}  // namespace kc
