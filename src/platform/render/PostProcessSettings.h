// The values a post-processing pass applies; a PostProcessProfile asset holds one set.
#pragma once

#include "platform/core/Types.h"

namespace kc {

struct PostProcessSettings {
  bool bloom = false;
  float bloomIntensity = 0.8f;
  float bloomThreshold = 0.75f;
  Color colorTint = Color::White();  // multiplies the picture
  float vignette = 0;                // 0 none, 1 strong
  float brightness = 0;              // added, -1..1
  float contrast = 1;
  float saturation = 1;
  bool glitch = false;
  float glitchIntensity = 1;
  // Photo filters' extras; their defaults draw the picture as without them.
  Color bloomTint = Color::White();  // colours the glow
  int bloomPasses = 2;               // blur passes, each across and then down
  int bloomTextureSize = 0;          // height in pixels of the glow's picture; 0: half the picture's
  float vignetteBegin = 1.0f / 3;    // radius where the darkening starts (1: the middle of an edge)
  float vignetteExpand = 11.0f / 12; // distance beyond it to the full darkening
  Color vignetteColor = Color::Black();

  bool NeedsComposite() const {
    return bloom || colorTint != Color::White() || vignette > 0 || brightness != 0 || contrast != 1 ||
           saturation != 1;
  }
};

}  // namespace kc
