// Basic value types shared by the whole game: vectors, rotations, colours.
//
// Coordinates are Y up, +Z forward, +X right (left-handed, as the game's data is
// authored). Quaternions are plain glm quaternions: a rotation about +Y by a positive
// angle turns +Z towards +X. Euler angles are degrees, applied about Z, then X, then Y.
// Only the renderer converts to OpenGL's right-handed clip space.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, each channel a float, 0..1 for ordinary colours (HDR emission may exceed 1).
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Magenta() { return {1, 0, 1, 1}; }

  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  // Scene data often gives colours as 0..255 bytes: (255, 190, 134, 148) / 255.
  static constexpr Color FromBytes(float r_, float g_, float b_, float a_ = 255.0f) {
    return {r_ / 255.0f, g_ / 255.0f, b_ / 255.0f, a_ / 255.0f};
  }
  // The same colour with another alpha.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Perceived brightness (the engine's grayscale weights).
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  Vec4 ToVec4() const { return {r, g, b, a}; }
  static Color FromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

// Degrees, applied about Z, then X, then Y (so the result is Ry * Rx * Rz).
Quat EulerToQuat(const Vec3& degrees);
// The inverse of EulerToQuat; angles in 0..360 like an editor shows them.
Vec3 QuatToEuler(const Quat& q);

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

}  // namespace kc
