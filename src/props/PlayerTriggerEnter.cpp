/*
 * Switches obj on enter and exit, testing the tag on the top object of the collider's tree, so an
 * untagged wheel still counts as the car.
 */
#include "props/PlayerTriggerEnter.h"

#include "props/PropZones.h"

namespace kc {

void PlayerTriggerEnter::Describe(Schema<PlayerTriggerEnter>& s) { s.Field("obj", &PlayerTriggerEnter::obj); }
KC_COMPONENT(PlayerTriggerEnter);

void PlayerTriggerEnter::OnTriggerEnter(Collider& other) {
  if (props::RootTagged(other, props::kPlayerTag)) props::SetShown(obj, true);
}

void PlayerTriggerEnter::OnTriggerExit(Collider& other) {
  if (props::RootTagged(other, props::kPlayerTag)) props::SetShown(obj, false);
}

}  // namespace kc
