/*
 * Shows obj again on each stay event instead of once on entry, so an obj hidden elsewhere comes
 * back while the car is still inside.
 */
#include "props/PlayerTriggerStay.h"

#include "props/PropZones.h"

namespace kc {

void PlayerTriggerStay::Describe(Schema<PlayerTriggerStay>& s) { s.Field("obj", &PlayerTriggerStay::obj); }
KC_COMPONENT(PlayerTriggerStay);

void PlayerTriggerStay::OnTriggerStay(Collider& other) {
  if (props::RootTagged(other, props::kPlayerTag)) props::SetShown(obj, true);
}

void PlayerTriggerStay::OnTriggerExit(Collider& other) {
  if (props::RootTagged(other, props::kPlayerTag)) props::SetShown(obj, false);
}

}  // namespace kc
