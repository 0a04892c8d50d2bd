#include "platform/core/Types.h"

#include <cmath>

#include <glm/gtc/matrix_access.hpp>

namespace kc {

namespace {

float WrapDegrees360(float deg) {
  if (!std::isfinite(deg)) return 0.0f;
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // -1e-8 wraps to 360 after the addition; an editor shows that as 0.
  if (w >= 360.0f) w = 0.0f;
  return w;
}

}  // namespace

Quat EulerToQuat(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return qy * qx * qz;
}

Vec3 QuatToEuler(const Quat& q) {
  const float len = glm::length(q);
  if (!(len > 0.0f) || !std::isfinite(len)) return Vec3(0.0f);
  // m[col][row]. With R = Ry * Rx * Rz: m12 = -sin x, (m02, m22) = cos x * (sin y, cos y),
  // (m10, m11) = cos x * (sin z, cos z).
  const glm::mat3 m = glm::mat3_cast(q / len);
  const float m02 = m[2][0], m12 = m[2][1], m22 = m[2][2];
  const float m10 = m[0][1], m11 = m[1][1];
  const float cosX = std::sqrt(m02 * m02 + m22 * m22);
  float x = std::atan2(-m12, cosX);
  float y, z;
  if (cosX > 1e-6f) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
    const float m00 = m[0][0], m20 = m[0][2];
    y = std::atan2(-m20, m00);
    z = 0.0f;
  }
  return {WrapDegrees360(glm::degrees(x)), WrapDegrees360(glm::degrees(y)),
          WrapDegrees360(glm::degrees(z))};
}

}  // namespace kc
