/*
 * Moves a car's part choices between memory and the preference store: Load reads all categories,
 * while Store writes one and leaves the others as stored.
 */
#include "garage/PartSelection.h"

#include "platform/prefs/PreferenceStore.h"

namespace kc {

void PartSelection::Load(const PreferenceStore& prefs, int car) {
  for (const keys::PartCategoryKeys& k : keys::kPartCategories)
    (*this)[k.category] = prefs.GetInt(keys::SelectedPartKey(car, k.category), 0);
}

void PartSelection::Store(PreferenceStore& prefs, int car, keys::PartCategory category) const {
  prefs.SetInt(keys::SelectedPartKey(car, category), (*this)[category]);
}

}  // namespace kc
