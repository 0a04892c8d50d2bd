/*
 * Scalar, vector, colour and rotation helpers that keep no state between calls; the smooth-damp
 * functions carry their velocity in the caller's variable. Inputs that would divide by zero, such
 * as equal ends or a zero-length axis, are caught first and given a fixed result. The rotation
 * functions build on SlerpUnclamped and Angle.
 */
#include "platform/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace kc {

float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

int ClampInt(int v, int lo, int hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

Color Lerp(const Color& a, const Color& b, float t) {
  const float c = Clamp01(t);
  return {a.r + (b.r - a.r) * c, a.g + (b.g - a.g) * c, a.b + (b.b - a.b) * c,
          a.a + (b.a - a.a) * c};
}

// Also works for a descending range: a = 10, b = 0, v = 2 gives -8 / -10 = 0.8.
float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float sq = glm::dot(d, d);
  // Squaring loses the sign of maxDelta, so it is tested separately: a negative one moves away
  // from target, as in the scalar version. The zero test protects the division below.
  if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
  return current + d / std::sqrt(sq) * maxDelta;
}

int WrapIndex(int i, int count) {
  if (count <= 0) return 0;
  // The remainder takes the sign of i: -1 % 5 is -1, which becomes 4.
  const int r = i % count;
  return r < 0 ? r + count : r;
}

int StepIndex(int i, int step, int count) {
  if (count <= 0) return 0;
  // These starts lie one step outside the list, so a step of +1 lands on 0 and a step of -1 on
  // count - 1.
  if (i < 0 || i >= count) i = step > 0 ? -1 : count;
  // Widened: i + step must not overflow for an index at the ends of int.
  return WrapIndex(static_cast<int>((static_cast<long long>(i) + step) % count), count);
}

float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  // floor makes negative t wrap upwards: t = -1, length = 3 gives -1 + 3 = 2. The clamp catches
  // rounding just past either end.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  // One period is there and back: t = 4, length = 3 gives r = 4, then 3 - 1 = 2.
  const float r = Repeat(t, length * 2.0f);
  return length - std::fabs(r - length);
}

float DeltaAngle(float current, float target) {
  // From 10 to 350 the difference 340 becomes -20; exactly 180 stays positive.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     kFloatEpsilon * 8.0f);
}

namespace {
// Padé-style approximation of exp(-omega * dt), as the engine's smooth-damp uses.
float DampFactor(float omega, float deltaTime) {
  const float x = omega * deltaTime;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // No time passed: nothing moves (and the overshoot guard would divide by zero).
  if (!(deltaTime > 0.0f)) return current;
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float k = DampFactor(omega, deltaTime);
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed: from 0 to 100 with maxSpeed 10 and smoothTime 0.5,
  // change is -5 and the spring aims at goal 5 for this step.
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float goal = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * k;
  float out = goal + (change + temp) * k;
  // Compared with the real target, not the shortened goal; true when out has reached or passed it.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime) {
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float k = DampFactor(omega, deltaTime);
  const float maxChange = maxSpeed * smoothTime;
  Vec3 change = current - target;
  const float sq = glm::dot(change, change);
  // Limits the length rather than each axis, so the direction is kept. An infinite maxChange never
  // passes this test.
  if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
  const Vec3 goal = current - change;
  const Vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * k;
  Vec3 out = goal + (change + temp) * k;
  // A positive dot product means out lies beyond target as seen from current.
  if (glm::dot(target - current, out - target) > 0.0f) {
    out = target;
    velocity = Vec3(0.0f);
  }
  return out;
}

Quat SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat to = b;
  float cosTheta = glm::dot(a, b);
  // q and -q are the same rotation; flipping one to make the dot product positive takes the
  // shorter arc.
  if (cosTheta < 0.0f) {
    to = -b;
    cosTheta = -cosTheta;
  }
  Quat r;
  if (cosTheta > 0.9995f) {
    // Nearly the same rotation: sin(theta) is too small to divide by.
    r = Quat(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t,
             a.z + (to.z - a.z) * t);
  } else {
    const float theta = std::acos(std::min(cosTheta, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    r = Quat(wa * a.w + wb * to.w, wa * a.x + wb * to.x, wa * a.y + wb * to.y,
             wa * a.z + wb * to.z);
  }
  // The linear branch leaves the unit sphere, so the result is normalised; a zero or NaN length
  // yields the identity.
  const float len = glm::length(r);
  if (!(len > 0.0f)) return Quat(1, 0, 0, 0);
  return r / len;
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
  // The dot product is the cosine of half the angle, hence the doubling below. Its sign is
  // irrelevant, and the cap keeps acos from returning NaN after rounding.
  const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  if (d > 1.0f - 1e-6f) return 0.0f;
  return glm::degrees(std::acos(d) * 2.0f);
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Angle reports 0 below roughly 0.16 degrees, so such a small gap closes at once whatever
  // maxDegrees is. Otherwise 10 of 40 degrees gives t = 0.25.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  const float len = glm::length(axis);
  if (!(len > 0.0f)) return Quat(1, 0, 0, 0);
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float flen = glm::length(forward);
  if (!(flen > 1e-12f) || !std::isfinite(flen)) return Quat(1, 0, 0, 0);
  const Vec3 z = forward / flen;
  Vec3 x = glm::cross(up, z);
  float xlen = glm::length(x);
  if (!(xlen > 1e-6f)) {
    // Up is parallel to forward: the shortest turn from +Z onto forward.
    const Vec3 axis = glm::cross(kForward, z);
    const float alen = glm::length(axis);
    // alen is the sine and z.z the cosine of the turn: forward (0, 1, 0) gives atan2(1, 0), 90
    // degrees.
    if (alen > 1e-6f) return glm::angleAxis(std::atan2(alen, z.z), axis / alen);
    // Forward lies along the Z axis, so the cross product gives no axis: +Z needs no turn, -Z a
    // half turn about up.
    return z.z > 0.0f ? Quat(1, 0, 0, 0) : glm::angleAxis(glm::pi<float>(), kUp);
  }
  x /= xlen;
  const Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }

}  // namespace kc
