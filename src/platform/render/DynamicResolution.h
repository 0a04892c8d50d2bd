// Holds a frame rate by the size of the 3D picture: fed the time each frame's work took,
// it lowers the render scale (down to the settings' minimum) while frames take longer
// than the target frame rate allows, and raises it again (up to the settings' scale) when
// the next step up is expected to fit. Steps are 0.05 and come at most every few frames,
// so the picture is not re-made every frame. Plain logic, tested without a window.
#pragma once

#include "platform/render/PictureSettings.h"

namespace kc {

class DynamicResolution {
 public:
  static constexpr float kStep = 0.05f;
  static constexpr int kSettleFrames = 8;  // frames between two changes

  // One frame's work in seconds, drawn at scale(); returns the scale for the next frame.
  float Update(float seconds, const PictureSettings& s);
  float scale() const { return scale_; }
  // Starts over at a scale (the settings changed).
  void Reset(float scale);

 private:
  float scale_ = 1;
  float smoothed_ = 0;
  int frames_ = 0;
};

}  // namespace kc
