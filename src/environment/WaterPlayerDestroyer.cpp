/*
 * Tests the tag on the root of the touching collider, so that contact by a child part counts, then
 * finds the player by tag, records it and destroys it.
 */
#include "environment/WaterPlayerDestroyer.h"

#include "environment/WaterTags.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace kc {

void WaterPlayerDestroyer::Describe(Schema<WaterPlayerDestroyer>& s) {
  s.Field("PlayerToDestroy", &WaterPlayerDestroyer::PlayerToDestroy);
}
KC_COMPONENT(WaterPlayerDestroyer);

void WaterPlayerDestroyer::OnTriggerStay(Collider& other) {
  if (!other.entity().Root().CompareTag(water::kPlayerTag)) return;
  PlayerToDestroy = world().FindWithTag(water::kPlayerTag);
  if (Entity* e = PlayerToDestroy.get()) world().Destroy(e);
}

}  // namespace kc
