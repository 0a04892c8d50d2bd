/*
 * Answers the raycast test from the object's active state alone; the screen point plays no part in
 * the result.
 */
#include "shell/IgnoreUiRaycastWhenInactive.h"

#include "platform/core/Entity.h"

namespace kc {

void IgnoreUiRaycastWhenInactive::Describe(Schema<IgnoreUiRaycastWhenInactive>& s) { (void)s; }
KC_COMPONENT(IgnoreUiRaycastWhenInactive);

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(Vec2 screenPoint) const {
  (void)screenPoint;
  return entity().ActiveInHierarchy();
}

}  // namespace kc
