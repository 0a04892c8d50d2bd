// Showing one variant of a list of part objects: every object of the list is deactivated,
// then the chosen one activated. Unset entries are skipped.
#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace kc::part_objects {

void HideAll(const std::vector<EntityRef>& list);
// Activates the object at index; nothing when index is outside the list.
void Show(const std::vector<EntityRef>& list, int index);
inline bool Has(const std::vector<EntityRef>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size());
}

}  // namespace kc::part_objects
