/*
 * Reacts to a tagged hit by destroying Lights; once that object is gone the reference reads null,
 * so later hits do nothing.
 */
#include "props/LampsDisableLight.h"

#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "props/PropZones.h"

namespace kc {

void LampsDisableLight::Describe(Schema<LampsDisableLight>& s) {
  s.Field("Lights", &LampsDisableLight::Lights);
}
KC_COMPONENT(LampsDisableLight);

void LampsDisableLight::OnCollisionEnter(const Collision& c) {
  Entity* hitter = c.entity();
  // A collision that reports no entity is ignored.
  if (!hitter || !hitter->CompareTag(props::kPlayerTag)) return;
  if (Entity* lights = Lights.get()) world().Destroy(lights);
}

}  // namespace kc
