#include "platform/render/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace kc {

void DynamicResolution::Reset(float scale) {
  scale_ = scale;
  smoothed_ = 0;
  frames_ = 0;
}

float DynamicResolution::Update(float seconds, const PictureSettings& s) {
  const float top = std::clamp(s.renderScale, 0.25f, 1.0f);
  const float bottom = std::clamp(std::min(s.minRenderScale, top), 0.25f, 1.0f);
  if (!s.dynamicResolution || s.targetFrameRate <= 0) {
    Reset(top);
    return scale_;
  }
  scale_ = std::clamp(scale_, bottom, top);
  smoothed_ = frames_ == 0 ? seconds : smoothed_ + (seconds - smoothed_) * 0.2f;
  if (++frames_ < kSettleFrames) return scale_;
  const float budget = 1.0f / static_cast<float>(s.targetFrameRate);
  float next = scale_;
  if (smoothed_ > budget * 1.05f && scale_ > bottom) {
    // The cost goes with the pixels, so with the square of the scale: step down by what
    // the overrun asks for, at least one step, at most four.
    const float want = scale_ * std::sqrt(budget / smoothed_);
    const float steps = std::clamp(std::ceil((scale_ - want) / kStep), 1.0f, 4.0f);
    next = std::max(bottom, scale_ - steps * kStep);
  } else if (scale_ < top) {
    const float up = std::min(top, scale_ + kStep);
    const float expected = smoothed_ * (up * up) / (scale_ * scale_);
    if (expected < budget * 0.95f) next = up;
  }
  if (next != scale_) {
    scale_ = next;
    frames_ = 0;
  }
  return scale_;
}

}  // namespace kc
