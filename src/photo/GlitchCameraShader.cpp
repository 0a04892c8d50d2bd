/*
 * Draws a camera's picture through a glitch material, copying the component's settings into it on
 * every rendered image. The material is made on start or enable and dropped on disable, and
 * without it the picture is simply copied. Since the settings live in the fields, a newly made
 * material needs nothing carried over from the old one.
 */
#include "photo/GlitchCameraShader.h"

#include <string>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"

namespace kc {

namespace {
constexpr const char* kShader = "Custom/Glitchy Footage Shader";
}

void GlitchCameraShader::Describe(Schema<GlitchCameraShader>& s) {
  s.Field("GlitchInterval", &GlitchCameraShader::GlitchInterval).Unit("seconds");
  s.Field("GlitchRate", &GlitchCameraShader::GlitchRate);
  s.Field("HorizontalResolution", &GlitchCameraShader::HorizontalResolution).Unit("pixels");
  s.Field("VerticalResolution", &GlitchCameraShader::VerticalResolution).Unit("pixels");
  s.Field("WhiteNoiseIntensity", &GlitchCameraShader::WhiteNoiseIntensity);
  s.Field("WaveNoiseIntensity", &GlitchCameraShader::WaveNoiseIntensity);
  s.Field("RGBShiftIntensity", &GlitchCameraShader::RGBShiftIntensity);
  s.Field("GlitchTint", &GlitchCameraShader::GlitchTint);
  s.Field("EnableScanlineGlitch", &GlitchCameraShader::EnableScanlineGlitch);
  s.Field("EnableBlockGlitch", &GlitchCameraShader::EnableBlockGlitch);
  s.Field("EnableShakeGlitch", &GlitchCameraShader::EnableShakeGlitch);
}
KC_COMPONENT(GlitchCameraShader);

void GlitchCameraShader::MakeMaterial() {
  // Start and OnEnable both come here, so whichever runs second must keep the existing material.
  if (material_) return;
  material_ = std::make_shared<Material>(kShader);
  // The material is kept even when its shader is missing, so the error is logged once per creation
  // and not on every image.
  if (!material_->shaderFound()) world().log().Error(std::string("GlitchCameraShader: no shader \"") + kShader + "\"");
}

void GlitchCameraShader::Start() { MakeMaterial(); }
void GlitchCameraShader::OnEnable() { MakeMaterial(); }
void GlitchCameraShader::OnDisable() { material_.reset(); }

void GlitchCameraShader::OnRenderImage(RenderTexture& src, RenderTexture& dst) {
  if (!material_) {
    // The destination still has to be filled, so the source is copied over as it is.
    Graphics::Blit(src, dst);
    return;
  }
  Material& m = *material_;
  auto on = [](bool b) { return b ? 1.0f : 0.0f; };
  m.SetFloat("_GlitchInterval", GlitchInterval);
  // Clamping happens on the way to the shader and leaves the field alone: a GlitchRate of 1.5 is
  // sent as 1. The interval and the two resolutions are sent unclamped.
  m.SetFloat("_GlitchRate", Clamp01(GlitchRate));
  m.SetFloat("_ResHorizontal", HorizontalResolution);
  m.SetFloat("_ResVertical", VerticalResolution);
  m.SetFloat("_WhiteNoiseIntensity", Clamp01(WhiteNoiseIntensity));
  m.SetFloat("_WaveNoiseIntensity", Clamp01(WaveNoiseIntensity));
  m.SetColor("_GlitchColor", GlitchTint);
  m.SetFloat("_BlockGlitchEnabled", on(EnableBlockGlitch));
  m.SetFloat("_ShakeGlitchEnabled", on(EnableShakeGlitch));
  m.SetFloat("_ScanlineGlitchEnabled", on(EnableScanlineGlitch));
  m.SetFloat("_RGBShiftIntensity", Clamp01(RGBShiftIntensity));
  Graphics::Blit(src, dst, &m);
}

}  // namespace kc
