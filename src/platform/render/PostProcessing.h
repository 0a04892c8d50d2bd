// A camera's screen post-processing effect: while enabled it applies its preset's
// settings (bloom, colour tint, vignette, brightness/contrast/saturation, glitch) to the
// camera's picture; without a preset the picture passes unchanged. Bloom is the same
// effect with bloom alone, for cameras that carry a separate bloom switch. Both are image
// effects like any other (OnRenderImage through Graphics::PostProcess).
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/PostProcessSettings.h"

namespace kc {

class PostProcessProfile;

class PostProcessing : public Component {
 public:
  std::shared_ptr<PostProcessProfile> profile;  // null: nothing changes
  static void Describe(Schema<PostProcessing>& s);
  const PostProcessSettings* settings() const;
  void OnRenderImage(RenderTexture& src, RenderTexture& dst) override;
};

class Bloom : public Component {
 public:
  float intensity = 0.8f;
  float threshold = 0.75f;
  static void Describe(Schema<Bloom>& s);
  PostProcessSettings settings() const;
  void OnRenderImage(RenderTexture& src, RenderTexture& dst) override;
};

}  // namespace kc
