// The body-kit selection record: the store keys it reads and writes, and the designer
// fields it lends to the components that hold one.
#include "garage/PartSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "garage/TuningController.h"
#include "garage/TuningLoader.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace kc {
namespace {

using keys::PartCategory;

// Every category's selection key for car 7, by hand: existing saves use exactly these.
const char* const kKeys[keys::kPartCategoryCount] = {
    "7FrontBumperSelected", "7RearBumperSelected",   "7SideSkirtSelected",    "7HoodSelected",
    "7RoofSelected",        "7SpoilerSelected",      "7WheelSelected",        "7SteeringWheelSelected",
    "7TrunkThingSelected",  "7BrakeCaliperSelected", "7DashboardAccSelected", "7ExhaustFlameSelected",
    "7LicensePlateSelected"};

TEST(PartSelection, LoadsEveryCategoryOfItsCarAndStoresOnlyTheOneAsked) {
  World w;
  PreferenceStore& prefs = Prefs(w);
  for (int c = 0; c < keys::kPartCategoryCount; ++c) prefs.SetInt(kKeys[c], c + 1);
  prefs.SetInt("8HoodSelected", 99);  // another car's

  PartSelection parts;
  parts[PartCategory::Roof] = 42;
  parts.Load(prefs, 7);
  for (int c = 0; c < keys::kPartCategoryCount; ++c)
    EXPECT_EQ(parts[static_cast<PartCategory>(c)], c + 1) << c;

  PartSelection none;
  none.variant.fill(5);
  none.Load(prefs, 3);  // nothing stored: every category the standard part
  for (int v : none.variant) EXPECT_EQ(v, 0);

  parts[PartCategory::Spoiler] = 11;
  parts[PartCategory::Hood] = 9;
  parts.Store(prefs, 7, PartCategory::Spoiler);
  EXPECT_EQ(prefs.GetInt("7SpoilerSelected"), 11);
  EXPECT_EQ(prefs.GetInt("7HoodSelected"), 4);  // not stored: still what the store held
  parts.Clear();
  for (int v : parts.variant) EXPECT_EQ(v, 0);
}

TEST(PartSelection, ComponentsShowItsEntriesAsTheFieldsScenesUse) {
  const TypeInfo* loader = TypeRegistry::Instance().Find("TuningLoader");
  const TypeInfo* body = TypeRegistry::Instance().Find("TuningController");
  ASSERT_NE(loader, nullptr);
  ASSERT_NE(body, nullptr);
  TuningLoader l;
  TuningController t;
  for (int c = 0; c < keys::kPartCategoryCount; ++c) {
    const std::string name = std::string(kKeys[c]).substr(1);
    SCOPED_TRACE(name);
    l.parts[static_cast<size_t>(c)] = 10 + c;
    t.parts[static_cast<size_t>(c)] = 20 + c;
    const FieldInfo* lf = loader->FindField(name);
    const FieldInfo* tf = body->FindField(name);
    ASSERT_NE(lf, nullptr);
    ASSERT_NE(tf, nullptr);
    EXPECT_EQ(*static_cast<const int*>(lf->In(static_cast<const void*>(&l))), 10 + c);
    EXPECT_EQ(*static_cast<const int*>(tf->In(static_cast<const void*>(&t))), 20 + c);
  }
  // The loader keeps its plate text between the steering wheel and the trunk items.
  std::vector<std::string> order;
  for (const FieldInfo& f : loader->fields) order.push_back(f.name);
  auto at = [&](const char* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
  EXPECT_EQ(at("PlateTextLoaded"), at("SteeringWheelSelected") + 1);
  EXPECT_EQ(at("TrunkThingSelected"), at("PlateTextLoaded") + 1);
}

}  // namespace
}  // namespace kc
