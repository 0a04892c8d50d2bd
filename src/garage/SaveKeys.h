// Every key text of the saved game state, built in one place so that no component ever
// writes a key literal. A key is built by plain concatenation in one of four shapes:
//
//   fixed word                       keys::Money()                                 "Money"
//   car index, then word             keys::CarKey(12, keys::kRedMat)               "12RedMat"
//   word, then car index             keys::CarKey(keys::kPlateText, 12)            "Plate_Text12"
//   car name, word, part index       keys::BoughtPartKey("MyCar", PartCategory::FrontBumper, 2)
//                                                                    "MyCar_FrontBumper_2"
//
// The word types (CarThenWord, WordThenCar, BoughtPartWord) carry the shape, so a word
// cannot be put on the wrong side of the index. Only key texts live here: each reader
// supplies its own default when it gets a value.
//
// Indices (car, part) are written in decimal without leading zeros or sign; they are
// never negative. A negative index is a bug: debug builds assert, release builds keep
// the minus sign ("-1RedMat") so the key can never overwrite a real car's value.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/Assert.h"

namespace kc::keys {

// --- fixed words --------------------------------------------------------------------

// Money and progress, car selection.
constexpr std::string_view Money() { return "Money"; }
constexpr std::string_view CarSelected() { return "CarSelected"; }
constexpr std::string_view SpawnSelected() { return "SpawnSelected"; }
constexpr std::string_view FixSelected() { return "FixSelected"; }

// Options.
constexpr std::string_view UnitsIndicator() { return "UnitsIndicator"; }
constexpr std::string_view CarShadowSet() { return "CarShadowSet"; }
constexpr std::string_view CarDamageSet() { return "CarDamageSet"; }
constexpr std::string_view CarDirtSet() { return "CarDirtSet"; }
constexpr std::string_view BlurSet() { return "BlurSet"; }
constexpr std::string_view CarPhysicsGuiSet() { return "CarPhysicsGuiSet"; }
constexpr std::string_view PostSet() { return "PostSet"; }
constexpr std::string_view GraphicSet() { return "GraphicSet"; }
constexpr std::string_view Bloom() { return "Bloom"; }

// Music playlists.
constexpr std::string_view TuningIndex() { return "TuningIndex"; }
constexpr std::string_view RaceIndex() { return "RaceIndex"; }
constexpr std::string_view MusicVolume() { return "MusicVolume"; }

// --- per-car words ------------------------------------------------------------------

// A word that follows the car index: "12" + "RedMat".
struct CarThenWord {
  std::string_view word;
};
// A word that precedes the car index: "Plate_Text" + "12".
struct WordThenCar {
  std::string_view word;
};
// A word between the car's tuning name and the part index: "MyCar" + "_Hood_" + "2".
struct BoughtPartWord {
  std::string_view word;
};

// Purchase.
inline constexpr CarThenWord kCarUnlocked{"CarUnlocked"};

// Paint: body, window tint, neon underglow, wheels, livery.
inline constexpr CarThenWord kRedMat{"RedMat"};
inline constexpr CarThenWord kGreenMat{"GreenMat"};
inline constexpr CarThenWord kBlueMat{"BlueMat"};
inline constexpr CarThenWord kGlossMat{"GlossMat"};
inline constexpr CarThenWord kMetalMat{"MetalMat"};
inline constexpr CarThenWord kLivery{"Livery"};
inline constexpr CarThenWord kGlassR{"GlassR"};
inline constexpr CarThenWord kGlassG{"GlassG"};
inline constexpr CarThenWord kGlassB{"GlassB"};
inline constexpr CarThenWord kGlassA{"GlassA"};
inline constexpr CarThenWord kNeonR{"neonR"};
inline constexpr CarThenWord kNeonG{"neonG"};
inline constexpr CarThenWord kNeonB{"neonB"};
inline constexpr CarThenWord kPulseSpeed{"PulseSpeed"};
inline constexpr CarThenWord kWheel1R{"wheel1R"};
inline constexpr CarThenWord kWheel1G{"wheel1G"};
inline constexpr CarThenWord kWheel1B{"wheel1B"};

// The colour channels in r, g, b(, a) order, for code that loops over them.
inline constexpr std::array<CarThenWord, 3> kBodyColor{kRedMat, kGreenMat, kBlueMat};
inline constexpr std::array<CarThenWord, 4> kGlassColor{kGlassR, kGlassG, kGlassB, kGlassA};
inline constexpr std::array<CarThenWord, 3> kNeonColor{kNeonR, kNeonG, kNeonB};
inline constexpr std::array<CarThenWord, 3> kWheelColor{kWheel1R, kWheel1G, kWheel1B};

// Plate and windscreen: the only words that come before the car index.
inline constexpr WordThenCar kPlate{"Plate"};
inline constexpr WordThenCar kPlateText{"Plate_Text"};
inline constexpr WordThenCar kWindShieldDecal{"WindShield_Decal"};

// Driving state.
inline constexpr CarThenWord kCarTraveledDistance{"CarTraveledDistance"};
inline constexpr CarThenWord kCarServicedDistance{"CarServicedDistance"};
inline constexpr CarThenWord kCarIndexDirt{"CarIndexDirt"};

// --- body kit -----------------------------------------------------------------------

// Numbered as in the tuning screen.
enum class PartCategory {
  FrontBumper = 0,
  RearBumper = 1,
  SideSkirt = 2,
  Hood = 3,
  Roof = 4,
  Spoiler = 5,
  Wheels = 6,
  SteeringWheel = 7,
  TrunkThings = 8,
  BrakeCaliper = 9,
  DashboardAccessory = 10,
  ExhaustFlame = 11,
  LicensePlate = 12,
};
inline constexpr int kPartCategoryCount = 13;

struct PartCategoryKeys {
  PartCategory category;
  CarThenWord selected;  // car index + word: the fitted variant's index
  BoughtPartWord bought;  // car name + word + part index: 1 when that variant is bought
};

// Indexed by category number. Several bought-part words differ from their selection
// words ("_SteeringWheels_", "_TrunkThings_", "_DashboardAccesories_",
// "_ExhaustFlameSelected_", "_LicensePlateSelected_"): existing saves use exactly these.
inline constexpr std::array<PartCategoryKeys, kPartCategoryCount> kPartCategories{{
    {PartCategory::FrontBumper, {"FrontBumperSelected"}, {"_FrontBumper_"}},
    {PartCategory::RearBumper, {"RearBumperSelected"}, {"_RearBumper_"}},
    {PartCategory::SideSkirt, {"SideSkirtSelected"}, {"_SideSkirt_"}},
    {PartCategory::Hood, {"HoodSelected"}, {"_Hood_"}},
    {PartCategory::Roof, {"RoofSelected"}, {"_Roof_"}},
    {PartCategory::Spoiler, {"SpoilerSelected"}, {"_Spoiler_"}},
    {PartCategory::Wheels, {"WheelSelected"}, {"_Wheels_"}},
    {PartCategory::SteeringWheel, {"SteeringWheelSelected"}, {"_SteeringWheels_"}},
    {PartCategory::TrunkThings, {"TrunkThingSelected"}, {"_TrunkThings_"}},
    {PartCategory::BrakeCaliper, {"BrakeCaliperSelected"}, {"_BrakeCaliper_"}},
    {PartCategory::DashboardAccessory, {"DashboardAccSelected"}, {"_DashboardAccesories_"}},
    {PartCategory::ExhaustFlame, {"ExhaustFlameSelected"}, {"_ExhaustFlameSelected_"}},
    {PartCategory::LicensePlate, {"LicensePlateSelected"}, {"_LicensePlateSelected_"}},
}};

constexpr const PartCategoryKeys& CategoryKeys(PartCategory category) {
  KC_ASSERT(static_cast<int>(category) >= 0 && static_cast<int>(category) < kPartCategoryCount);
  return kPartCategories[static_cast<size_t>(category)];
}

// --- building keys ------------------------------------------------------------------

// Car index, then word: CarKey(12, kRedMat) == "12RedMat".
std::string CarKey(int car, CarThenWord word);
// Word, then car index: CarKey(kPlateText, 12) == "Plate_Text12".
std::string CarKey(WordThenCar word, int car);
// Car name, word, part index: BoughtPartKey("MyCar", {"_Hood_"}, 2) == "MyCar_Hood_2".
std::string BoughtPartKey(std::string_view carName, BoughtPartWord word, int part);

// The body-kit keys of one category.
std::string SelectedPartKey(int car, PartCategory category);
std::string BoughtPartKey(std::string_view carName, PartCategory category, int part);

}  // namespace kc::keys
