/*
 * Glides the object's yaw toward a requested angle. Face stores the target and sets Facing,
 * LateUpdate closes part of the gap each frame, and Release ends it, leaving the rotation where it
 * is.
 */
#include "garage/TurntableFacing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace kc {

void TurntableFacing::Describe(Schema<TurntableFacing>& s) {
  s.Field("Speed", &TurntableFacing::Speed).Unit("per second");
  s.Field("Facing", &TurntableFacing::Facing);
  s.Field("Yaw", &TurntableFacing::Yaw).Unit("degrees");
  s.Op("Face", &TurntableFacing::Face);
  s.Op("Release", &TurntableFacing::Release);
}
KC_COMPONENT(TurntableFacing);

void TurntableFacing::Face(float yaw) {
  // A NaN or infinite target would spoil the rotation, so the previous target stays.
  if (!std::isfinite(yaw)) return;
  Yaw = yaw;
  Facing = true;
}

void TurntableFacing::Release() { Facing = false; }

void TurntableFacing::LateUpdate() {
  if (!Facing) return;
  Transform& t = transform();
  const Vec3 f = t.localRotation() * Vec3(0, 0, 1);
  const float now = std::atan2(f.x, f.z) * 57.29578f;
  // From 170 to -170 the difference is -340, which becomes +20.
  float gap = std::remainder(Yaw - now, 360.0f);  // the short way round
  // At Speed 4 a 0.02 s frame closes 8% of the gap; the clamp stops long frames from overshooting.
  const float k = std::clamp(Speed * time().deltaTime, 0.0f, 1.0f);
  const float yaw = std::abs(gap) < 0.05f ? Yaw : now + gap * k;
  t.SetLocalRotation(AngleAxis(yaw, Vec3(0, 1, 0)));
}

}  // namespace kc
