// Colour gradients and float curves written inline in scenes and assets.
#pragma once

#include <vector>

#include "platform/core/Types.h"

namespace kc {

struct GradientColorKey {
  float time = 0;  // 0..1
  Color color;     // alpha ignored
};
struct GradientAlphaKey {
  float time = 0;  // 0..1
  float alpha = 1;
};

// Colour keys and alpha keys are evaluated separately and combined. Keys are kept sorted
// by time. With no keys a gradient is white and opaque. Outside the first/last key the
// end value holds. Fixed mode steps to the next key's value instead of blending.
struct Gradient {
  enum class Mode { Blend, Fixed };
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  Mode mode = Mode::Blend;

  Color Evaluate(float t) const;
  void Sort();
  bool operator==(const Gradient&) const;
};

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope (value per time) arriving at the key
  float outTangent = 0;  // slope leaving the key
};

// Cubic Hermite between keys using their tangents; an infinite tangent makes a step.
// Before the first key the first value holds, after the last key the last value holds.
// An empty curve evaluates to 0.
struct Curve {
  std::vector<Keyframe> keys;

  float Evaluate(float t) const;
  void Sort();
  // Keys with tangents of the straight lines between neighbours.
  static Curve Linear(float t0, float v0, float t1, float v1);
  bool operator==(const Curve&) const;
};

}  // namespace kc
