/*
 * Evaluates colour gradients and keyframe curves at a given time. Both find the key at or after
 * that time through FirstAtOrAfter, hold the end values outside the key range, and work between
 * the two neighbouring keys inside it. The search relies on keys in ascending time, and Evaluate
 * does not check this, so Sort must run after keys are added or moved out of order.
 */
#include "platform/core/Gradient.h"

#include <algorithm>
#include <cmath>

namespace kc {

namespace {

// Index of the first key with time >= t, or keys.size() when t is past them all. A NaN t
// counts as before the first key.
template <class Key>
size_t FirstAtOrAfter(const std::vector<Key>& keys, float t) {
  // Of several keys at the same time this finds the first, so t exactly there gives the first
  // one's value, while a slightly later t starts from the last.
  size_t i = 0;
  while (i < keys.size() && keys[i].time < t) ++i;
  return i;
}

// Blend or step between sorted keys; value(key) reads the channel(s) being evaluated.
template <class Key, class T, class Get, class Mix>
T EvaluateKeys(const std::vector<Key>& keys, float t, Gradient::Mode mode, Get value, Mix mix) {
  const size_t i = FirstAtOrAfter(keys, t);
  // Callers must pass at least one key, as front() and back() need one.
  if (i == 0) return value(keys.front());
  if (i == keys.size()) return value(keys.back());
  const Key& after = keys[i];
  // A fixed key covers the stretch up to and including its own time: with keys at 0.5 and 1, t =
  // 0.6 gives the key at 1.
  if (mode == Gradient::Mode::Fixed) return value(after);
  const Key& before = keys[i - 1];
  const float span = after.time - before.time;
  // f is the share of the way from one key to the next: t = 0.3 between 0.2 and 0.6 gives 0.25.
  const float f = span > 0.0f ? (t - before.time) / span : 1.0f;
  return mix(value(before), value(after), f);
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  // White and opaque is what remains for a channel without keys. Colour and alpha are looked up
  // separately, so their keys may differ in number and times.
  Color c = Color::White();
  if (!colorKeys.empty()) {
    struct Rgb {
      float r, g, b;
    };
    const Rgb rgb = EvaluateKeys<GradientColorKey, Rgb>(
        colorKeys, t, mode,
        [](const GradientColorKey& k) { return Rgb{k.color.r, k.color.g, k.color.b}; },
        [](const Rgb& a, const Rgb& b, float f) {
          return Rgb{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f};
        });
    c.r = rgb.r;
    c.g = rgb.g;
    c.b = rgb.b;
  }
  if (!alphaKeys.empty()) {
    c.a = EvaluateKeys<GradientAlphaKey, float>(
        alphaKeys, t, mode, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float f) { return a + (b - a) * f; });
  }
  return c;
}

void Gradient::Sort() {
  // A stable sort keeps keys of equal time in their given order, which decides the two sides of a
  // sudden step.
  std::stable_sort(colorKeys.begin(), colorKeys.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
}

// Compares exact values key by key in stored order, so the same keys in another order are unequal.
bool Gradient::operator==(const Gradient& o) const {
  if (mode != o.mode || colorKeys.size() != o.colorKeys.size() ||
      alphaKeys.size() != o.alphaKeys.size()) {
    return false;
  }
  for (size_t i = 0; i < colorKeys.size(); ++i) {
    if (colorKeys[i].time != o.colorKeys[i].time || !(colorKeys[i].color == o.colorKeys[i].color)) {
      return false;
    }
  }
  for (size_t i = 0; i < alphaKeys.size(); ++i) {
    if (alphaKeys[i].time != o.alphaKeys[i].time || alphaKeys[i].alpha != o.alphaKeys[i].alpha) {
      return false;
    }
  }
  return true;
}

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 0.0f;
  const size_t i = FirstAtOrAfter(keys, t);
  if (i == 0) return keys.front().value;
  if (i == keys.size()) return keys.back().value;
  const Keyframe& k1 = keys[i];
  // Answered before the tangents are looked at, so a held segment still switches to the new value
  // exactly at its end key.
  if (k1.time == t) return k1.value;
  const Keyframe& k0 = keys[i - 1];
  const float dt = k1.time - k0.time;
  if (!(dt > 0.0f)) return k1.value;
  // An infinite tangent on either side of the segment holds the first key's value.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float s = (t - k0.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so they are multiplied by dt to fit s, which runs from 0
  // to 1. Keys (0, 0) and (2, 4) with slopes of 2 give 0.5 + 2 - 0.5 = 2 at t = 1, a straight
  // line.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

void Curve::Sort() {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  Curve c;
  // Equal times would divide by zero, so one key with v0 is kept and v1 is dropped.
  if (t0 == t1) {
    c.keys.push_back({t0, v0, 0.0f, 0.0f});
    return c;
  }
  const float slope = (v1 - v0) / (t1 - t0);
  c.keys.push_back({t0, v0, slope, slope});
  c.keys.push_back({t1, v1, slope, slope});
  // The ends may be given in either order; the slope is the same both ways, so sorting is enough.
  c.Sort();
  return c;
}

bool Curve::operator==(const Curve& o) const {
  if (keys.size() != o.keys.size()) return false;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Keyframe& a = keys[i];
    const Keyframe& b = o.keys[i];
    if (a.time != b.time || a.value != b.value || a.inTangent != b.inTangent ||
        a.outTangent != b.outTangent) {
      return false;
    }
  }
  return true;
}

}  // namespace kc
