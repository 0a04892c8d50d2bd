// A full-screen glitch over a camera's picture, through the "Custom/Glitchy Footage
// Shader": footage resolution, white and wave noise, colour shift, a tint, and three
// switchable glitches (Component Settings):
//   EnableScanlineGlitch  "Toggle the horizontal line glitch that moves vertically on the screen."
//   EnableBlockGlitch     "Toggle the rectangle shifting glitch component"
//   EnableShakeGlitch     "Toggle the screen shaking glitch controlled by Glitch Interval and Glitch Rate."
// Its material exists only while the component is enabled; without it the picture passes
// unchanged.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace kc {

class Material;

class GlitchCameraShader : public Component {
 public:
  float GlitchInterval = 5;          // seconds
  float GlitchRate = 0.9f;           // 0..1
  float HorizontalResolution = 640;  // pixels of the footage
  float VerticalResolution = 480;
  float WhiteNoiseIntensity = 1;  // 0..1
  float WaveNoiseIntensity = 1;   // 0..1
  float RGBShiftIntensity = 1;    // 0..1
  Color GlitchTint{1, 1, 1, 1};
  bool EnableScanlineGlitch = true;
  bool EnableBlockGlitch = true;
  bool EnableShakeGlitch = true;

  static void Describe(Schema<GlitchCameraShader>& s);
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRenderImage(RenderTexture& src, RenderTexture& dst) override;

  const Material* material() const { return material_.get(); }

 private:
  void MakeMaterial();
  std::shared_ptr<Material> material_;
};

}  // namespace kc
