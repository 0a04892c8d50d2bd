/*
 * Pins the texts under which the saved game stores its values by comparing the key builders with
 * literal strings. Keys for a car join its number and a word in either order, while bought-part
 * keys join the car's name, a category word and a variant number. Further tests cover number
 * formatting, the category table, the colour channel order and the uniqueness of the per-car keys.
 * If a text changes, values already stored under the old one are no longer found, so a failure
 * here means a break with existing saves.
 */
#include "garage/SaveKeys.h"

#include <climits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kc::keys {
namespace {

// The built key is held as an owning string because the builders' results are temporaries that
// would be gone before the comparison loop.
struct KeyCase {
  std::string built;
  const char* expected;
};

// Every key text of the saved game, spelled out by hand: existing saves use exactly these.
TEST(SaveKeys, EveryKeyIsSpelledAsSavesExpect) {
  // CarKey is overloaded on argument order: number then word gives "12RedMat", word then number
  // gives "Plate12". Letter case counts as well, as in "12neonR" and "12wheel1R". The last entry
  // passes its bought word directly instead of a category.
  const std::vector<KeyCase> cases = {
      {std::string(Money()), "Money"},
      {std::string(CarSelected()), "CarSelected"},
      {std::string(SpawnSelected()), "SpawnSelected"},
      {std::string(FixSelected()), "FixSelected"},
      {std::string(UnitsIndicator()), "UnitsIndicator"},
      {std::string(CarShadowSet()), "CarShadowSet"},
      {std::string(CarDamageSet()), "CarDamageSet"},
      {std::string(CarDirtSet()), "CarDirtSet"},
      {std::string(BlurSet()), "BlurSet"},
      {std::string(CarPhysicsGuiSet()), "CarPhysicsGuiSet"},
      {std::string(PostSet()), "PostSet"},
      {std::string(GraphicSet()), "GraphicSet"},
      {std::string(Bloom()), "Bloom"},
      {std::string(TuningIndex()), "TuningIndex"},
      {std::string(RaceIndex()), "RaceIndex"},
      {std::string(MusicVolume()), "MusicVolume"},

      {CarKey(3, kCarUnlocked), "3CarUnlocked"},
      {CarKey(12, kRedMat), "12RedMat"},
      {CarKey(12, kGreenMat), "12GreenMat"},
      {CarKey(12, kBlueMat), "12BlueMat"},
      {CarKey(12, kGlossMat), "12GlossMat"},
      {CarKey(12, kMetalMat), "12MetalMat"},
      {CarKey(12, kLivery), "12Livery"},
      {CarKey(12, kGlassR), "12GlassR"},
      {CarKey(12, kGlassG), "12GlassG"},
      {CarKey(12, kGlassB), "12GlassB"},
      {CarKey(12, kGlassA), "12GlassA"},
      {CarKey(12, kNeonR), "12neonR"},
      {CarKey(12, kNeonG), "12neonG"},
      {CarKey(12, kNeonB), "12neonB"},
      {CarKey(12, kPulseSpeed), "12PulseSpeed"},
      {CarKey(12, kWheel1R), "12wheel1R"},
      {CarKey(12, kWheel1G), "12wheel1G"},
      {CarKey(12, kWheel1B), "12wheel1B"},
      {CarKey(kPlate, 12), "Plate12"},
      {CarKey(kPlateText, 12), "Plate_Text12"},
      {CarKey(kWindShieldDecal, 12), "WindShield_Decal12"},
      {CarKey(7, kCarTraveledDistance), "7CarTraveledDistance"},
      {CarKey(7, kCarServicedDistance), "7CarServicedDistance"},
      {CarKey(7, kCarIndexDirt), "7CarIndexDirt"},

      {SelectedPartKey(12, PartCategory::FrontBumper), "12FrontBumperSelected"},
      {BoughtPartKey("Skyline", PartCategory::SteeringWheel, 2), "Skyline_SteeringWheels_2"},
      {BoughtPartKey("Skyline", BoughtPartWord{"_Hood_"}, 2), "Skyline_Hood_2"},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(SaveKeys, NumbersAreDecimalWithoutLeadingZeros) {
  EXPECT_EQ(CarKey(0, kRedMat), "0RedMat");
  EXPECT_EQ(CarKey(10, kRedMat), "10RedMat");
  EXPECT_EQ(CarKey(100, kRedMat), "100RedMat");
  // INT_MAX has ten digits, the longest a non-negative 32-bit int can have, so this shows that no
  // digits are cut off.
  EXPECT_EQ(CarKey(INT_MAX, kRedMat), "2147483647RedMat");
  EXPECT_EQ(CarKey(kPlate, 0), "Plate0");
  EXPECT_EQ(CarKey(kPlateText, 105), "Plate_Text105");
  EXPECT_EQ(BoughtPartKey("A", PartCategory::Wheels, 0), "A_Wheels_0");
  EXPECT_EQ(BoughtPartKey("A", PartCategory::Wheels, 10), "A_Wheels_10");
}

// An empty name is accepted and leaves a key that starts with the category word's underscore.
// Spaces stay, and the two escaped bytes, the UTF-8 form of one accented letter, must come through
// unchanged. The hex escape ends before the "k" only because k is not a hex digit.
TEST(SaveKeys, CarNamesAreUsedVerbatim) {
  EXPECT_EQ(BoughtPartKey("", PartCategory::Roof, 1), "_Roof_1");
  EXPECT_EQ(BoughtPartKey("Golf GTI Mk2", PartCategory::Roof, 1), "Golf GTI Mk2_Roof_1");
  EXPECT_EQ(BoughtPartKey("\xC5\xA0koda", PartCategory::Roof, 1), "\xC5\xA0koda_Roof_1");
}

// The tuning screen's numbering, with both words of each category.
TEST(SaveKeys, CategoryTableMatchesTheTuningScreen) {
  struct Row {
    PartCategory category;
    int number;
    const char* selected;
    const char* bought;
  };
  // The two words of a category can't be derived from each other: "WheelSelected" goes with
  // "_Wheels_", and "ExhaustFlameSelected" is also the core of its bought word. Both are therefore
  // written out for each row.
  const Row rows[] = {
      {PartCategory::FrontBumper, 0, "FrontBumperSelected", "_FrontBumper_"},
      {PartCategory::RearBumper, 1, "RearBumperSelected", "_RearBumper_"},
      {PartCategory::SideSkirt, 2, "SideSkirtSelected", "_SideSkirt_"},
      {PartCategory::Hood, 3, "HoodSelected", "_Hood_"},
      {PartCategory::Roof, 4, "RoofSelected", "_Roof_"},
      {PartCategory::Spoiler, 5, "SpoilerSelected", "_Spoiler_"},
      {PartCategory::Wheels, 6, "WheelSelected", "_Wheels_"},
      {PartCategory::SteeringWheel, 7, "SteeringWheelSelected", "_SteeringWheels_"},
      {PartCategory::TrunkThings, 8, "TrunkThingSelected", "_TrunkThings_"},
      {PartCategory::BrakeCaliper, 9, "BrakeCaliperSelected", "_BrakeCaliper_"},
      {PartCategory::DashboardAccessory, 10, "DashboardAccSelected", "_DashboardAccesories_"},
      {PartCategory::ExhaustFlame, 11, "ExhaustFlameSelected", "_ExhaustFlameSelected_"},
      {PartCategory::LicensePlate, 12, "LicensePlateSelected", "_LicensePlateSelected_"},
  };
  // A category added without a row here stops the test, so it can't slip through unchecked.
  ASSERT_EQ(std::size(rows), static_cast<size_t>(kPartCategoryCount));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.selected);
    EXPECT_EQ(static_cast<int>(row.category), row.number);
    // The table is indexed by the category's number, so its order must follow the enum. Comparing
    // addresses shows that CategoryKeys returns this very entry and not a copy. For Wheels the
    // keys below come out as "5WheelSelected" and "Car_Wheels_3".
    const PartCategoryKeys& keys = kPartCategories[static_cast<size_t>(row.number)];
    EXPECT_EQ(keys.category, row.category);
    EXPECT_EQ(&CategoryKeys(row.category), &keys);
    EXPECT_EQ(keys.selected.word, row.selected);
    EXPECT_EQ(keys.bought.word, row.bought);
    EXPECT_EQ(SelectedPartKey(5, row.category), std::string("5") + row.selected);
    EXPECT_EQ(BoughtPartKey("Car", row.category, 3), std::string("Car") + row.bought + "3");
  }
}

// Code that picks a channel by index relies on red, green, blue, with alpha fourth for glass. A
// swapped entry would store one channel under another's key.
TEST(SaveKeys, ColourChannelListsAreInChannelOrder) {
  EXPECT_EQ(kBodyColor[0].word, "RedMat");
  EXPECT_EQ(kBodyColor[2].word, "BlueMat");
  EXPECT_EQ(kGlassColor[3].word, "GlassA");
  EXPECT_EQ(kNeonColor[1].word, "neonG");
  EXPECT_EQ(kWheelColor[2].word, "wheel1B");
}

// Two different values must never share a key text, for any car.
TEST(SaveKeys, NoTwoValuesOfDifferentCarsShareAKey) {
  // The words are listed by hand, so a new per-car word is covered only once it is added here.
  // Bought-part keys are left out because they start with a car's name instead of its number.
  std::vector<CarThenWord> after = {kCarUnlocked,  kRedMat,      kGreenMat,
                                    kBlueMat,      kGlossMat,    kMetalMat,
                                    kLivery,       kGlassR,      kGlassG,
                                    kGlassB,       kGlassA,      kNeonR,
                                    kNeonG,        kNeonB,       kPulseSpeed,
                                    kWheel1R,      kWheel1G,     kWheel1B,
                                    kCarTraveledDistance, kCarServicedDistance, kCarIndexDirt};
  for (const PartCategoryKeys& c : kPartCategories) after.push_back(c.selected);
  std::set<std::string> seen;
  size_t made = 0;
  // Cars 0 to 119 cover one, two and three digits, where numbers joined without a separator could
  // run together. With 21 listed words, 13 part words and 3 that come before the number, each car
  // makes 37 keys, 4440 in all.
  for (int car = 0; car < 120; ++car) {
    for (CarThenWord w : after) {
      seen.insert(CarKey(car, w));
      ++made;
    }
    for (WordThenCar w : {kPlate, kPlateText, kWindShieldDecal}) {
      seen.insert(CarKey(w, car));
      ++made;
    }
  }
  // The set drops repeats, so a single shared key makes its size fall short of the count.
  EXPECT_EQ(seen.size(), made);
}

}  // namespace
}  // namespace kc::keys
