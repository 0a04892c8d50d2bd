/*
 * Switches the entity held by CarLights on or off through two operations named in Describe; with
 * no entity set, both do nothing.
 */
#include "appearance/AICarLights.h"

namespace kc {

void AICarLights::Describe(Schema<AICarLights>& s) {
  s.Field("CarLights", &AICarLights::CarLights);
  s.Op("TurnOnLights", &AICarLights::TurnOnLights);
  s.Op("TurnOffLights", &AICarLights::TurnOffLights);
}
KC_COMPONENT(AICarLights);

void AICarLights::TurnOnLights() {
  if (Entity* e = CarLights.get()) e->SetActive(true);
}

void AICarLights::TurnOffLights() {
  if (Entity* e = CarLights.get()) e->SetActive(false);
}

}  // namespace kc
