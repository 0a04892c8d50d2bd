/*
 * Turns the object by a fraction of the remaining angle in each physics step, so the turn slows as
 * it nears the target.
 */
#include "garage/LookTarget.h"

#include "platform/core/MathUtil.h"
#include "platform/core/Time.h"

namespace kc {

void LookTarget::Describe(Schema<LookTarget>& s) {
  s.Field("Target", &LookTarget::Target);
  s.Field("SmoothTime", &LookTarget::SmoothTime).Unit("per second");
}
KC_COMPONENT(LookTarget);

void LookTarget::FixedUpdate() {
  Entity* target = Target.get();
  if (!target) return;
  Transform& t = transform();
  const Vec3 dir = target->transform().position() - t.position();
  // Standing on the target: no direction to look in.
  if (glm::dot(dir, dir) < 1e-12f) return;
  // With SmoothTime 3 and a step of 0.02 s the fraction is 0.06.
  t.SetRotation(Slerp(t.rotation(), LookRotation(dir), SmoothTime * time().fixedDeltaTime));
}

}  // namespace kc
