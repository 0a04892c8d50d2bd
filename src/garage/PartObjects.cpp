/*
 * Switches part objects by index; hiding and showing are separate so that a caller can hide
 * several lists before showing anything.
 */
#include "garage/PartObjects.h"

#include "platform/core/Entity.h"

namespace kc::part_objects {

void HideAll(const std::vector<EntityRef>& list) {
  for (const EntityRef& ref : list)
    if (Entity* e = ref.get()) e->SetActive(false);
}

void Show(const std::vector<EntityRef>& list, int index) {
  if (!Has(list, index)) return;
  if (Entity* e = list[static_cast<size_t>(index)].get()) e->SetActive(true);
}

}  // namespace kc::part_objects
