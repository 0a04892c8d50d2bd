/*
 * Switches a list of entities on or off together, through two operations that can be called by
 * name.
 */
#include "props/ActiveComponent.h"

namespace kc {

void ActiveComponent::Describe(Schema<ActiveComponent>& s) {
  s.Field("Objects", &ActiveComponent::Objects);
  s.Field("PoliceSiren", &ActiveComponent::PoliceSiren);
  s.Field("Neon", &ActiveComponent::Neon);
  s.Op("ActiveOb", &ActiveComponent::ActiveOb);
  s.Op("DeactiveOb", &ActiveComponent::DeactiveOb);
}
KC_COMPONENT(ActiveComponent);

// An entry that no longer resolves to an entity is skipped, and the rest are still switched.
void ActiveComponent::ActiveOb() {
  for (const EntityRef& r : Objects)
    if (Entity* e = r.get()) e->SetActive(true);
}

void ActiveComponent::DeactiveOb() {
  for (const EntityRef& r : Objects)
    if (Entity* e = r.get()) e->SetActive(false);
}

}  // namespace kc
