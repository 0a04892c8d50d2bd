// The variant chosen in each of the 13 body-kit categories of one car, indexed by
// PartCategory: what the body shop browses and fits, what the tuning loader reads for a
// driven car and what the random tuning draws for a traffic car. The store keeps it per
// car under the categories' selection keys (car index + "HoodSelected"...).
//
// Components that hold one show its entries as designer fields named by the same words
// ("FrontBumperSelected"...), which scenes and saves use: DescribeFields declares them.
#pragma once

#include <array>
#include <cstddef>

#include "garage/SaveKeys.h"
#include "platform/core/Schema.h"

namespace kc {

class PreferenceStore;

struct PartSelection {
  std::array<int, keys::kPartCategoryCount> variant{};  // 0 is the standard part

  int& operator[](keys::PartCategory c) { return variant[Slot(c)]; }
  int operator[](keys::PartCategory c) const { return variant[Slot(c)]; }
  // By category number (0..12), as the schema's fields reach the entries.
  int& operator[](size_t category) {
    KC_ASSERT(category < variant.size());
    return variant[category];
  }

  // Every category back to the standard part.
  void Clear() { variant.fill(0); }
  // Every category's stored selection for the car, 0 where nothing is stored.
  void Load(const PreferenceStore& prefs, int car);
  // Stores the selection of one category for the car.
  void Store(PreferenceStore& prefs, int car, keys::PartCategory category) const;

  // Declares the selection fields of the categories first..last (in category order) of the
  // PartSelection member of a component.
  template <class T, class C>
  static void DescribeFields(Schema<T>& s, PartSelection C::*member, keys::PartCategory first,
                             keys::PartCategory last) {
    for (int c = static_cast<int>(first); c <= static_cast<int>(last); ++c)
      s.Element(std::string(keys::kPartCategories[static_cast<size_t>(c)].selected.word), member,
                static_cast<size_t>(c));
  }

 private:
  static size_t Slot(keys::PartCategory c) {
    KC_ASSERT(static_cast<int>(c) >= 0 && static_cast<int>(c) < keys::kPartCategoryCount);
    return static_cast<size_t>(c);
  }
};

}  // namespace kc
