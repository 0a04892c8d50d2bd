/*
 * Covers a fraction of the remaining distance and turn each frame, and stays still while no player
 * exists.
 */
#include "garage/CameraController.h"

#include "platform/core/MathUtil.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace kc {

void CameraController::Describe(Schema<CameraController>& s) {
  s.Field("Target", &CameraController::Target);
  s.Field("FollowIntensity", &CameraController::FollowIntensity).Unit("per second");
}
KC_COMPONENT(CameraController);

void CameraController::Update() {
  Target = world().FindWithTag("Player");
  Entity* target = Target.get();
  if (!target) return;
  const float dt = time().deltaTime;
  Transform& t = transform();
  // At 3 per second a 0.02-second frame covers 6 percent; the clamp stops frames longer than a
  // third of a second from overshooting.
  const float k = Clamp01(FollowIntensity * dt);
  const Vec3 p = t.position();
  t.SetPosition(p + (target->transform().position() - p) * k);
  t.SetRotation(Slerp(t.rotation(), Quat(1, 0, 0, 0), FollowIntensity * dt));
}

}  // namespace kc
