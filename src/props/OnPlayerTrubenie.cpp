/*
 * Drives obj from the trigger's enter and exit events alone, so this code leaves it as it was
 * until a tagged collider crosses the boundary.
 */
#include "props/OnPlayerTrubenie.h"

#include "props/PropZones.h"

namespace kc {

void OnPlayerTrubenie::Describe(Schema<OnPlayerTrubenie>& s) { s.Field("obj", &OnPlayerTrubenie::obj); }
KC_COMPONENT(OnPlayerTrubenie);

void OnPlayerTrubenie::OnTriggerEnter(Collider& other) {
  if (props::OwnTagged(other, props::kPlayerTag)) props::SetShown(obj, true);
}

void OnPlayerTrubenie::OnTriggerExit(Collider& other) {
  if (props::OwnTagged(other, props::kPlayerTag)) props::SetShown(obj, false);
}

}  // namespace kc
