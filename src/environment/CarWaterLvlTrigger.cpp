/*
 * Switches one entity on when a collider with the water-level tag enters and off when such a
 * collider leaves; no count of colliders is kept, so the latest event alone decides the state.
 */
#include "environment/CarWaterLvlTrigger.h"

#include "environment/WaterTags.h"
#include "platform/physics/Collider.h"

namespace kc {

void CarWaterLvlTrigger::Describe(Schema<CarWaterLvlTrigger>& s) {
  s.Field("RepairGuiAndTeleport", &CarWaterLvlTrigger::RepairGuiAndTeleport);
}
KC_COMPONENT(CarWaterLvlTrigger);

void CarWaterLvlTrigger::OnTriggerEnter(Collider& other) {
  if (!other.entity().CompareTag(water::kLevelTag)) return;
  if (Entity* e = RepairGuiAndTeleport.get()) e->SetActive(true);
}

void CarWaterLvlTrigger::OnTriggerExit(Collider& other) {
  if (!other.entity().CompareTag(water::kLevelTag)) return;
  if (Entity* e = RepairGuiAndTeleport.get()) e->SetActive(false);
}

}  // namespace kc
