// The tuning loader on a car template built in code: three variants per part category
// (wheels and calipers per corner), selections put in the store before the car starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/SaveKeys.h"
#include "garage/TuningLoader.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EntityChecks.h"

namespace kc {
namespace {

using keys::PartCategory;

constexpr int kVariants = 3;
constexpr int kCar = 4;

// The loader's object lists in apply order, with the category each belongs to.
struct ListOf {
  std::vector<EntityRef> TuningLoader::*list;
  keys::PartCategory category;
};
const std::vector<ListOf> kLists = {
    {&TuningLoader::FrontBumpers, keys::PartCategory::FrontBumper},
    {&TuningLoader::RearBumpers, keys::PartCategory::RearBumper},
    {&TuningLoader::SideSkirts, keys::PartCategory::SideSkirt},
    {&TuningLoader::Hoods, keys::PartCategory::Hood},
    {&TuningLoader::Roofs, keys::PartCategory::Roof},
    {&TuningLoader::spoilers, keys::PartCategory::Spoiler},
    {&TuningLoader::WheelFR, keys::PartCategory::Wheels},
    {&TuningLoader::WheelRR, keys::PartCategory::Wheels},
    {&TuningLoader::WheelFL, keys::PartCategory::Wheels},
    {&TuningLoader::WheelRL, keys::PartCategory::Wheels},
    {&TuningLoader::SteeringWheels, keys::PartCategory::SteeringWheel},
    {&TuningLoader::TrunkParts, keys::PartCategory::TrunkThings},
    {&TuningLoader::BrakeCaliperFR, keys::PartCategory::BrakeCaliper},
    {&TuningLoader::BrakeCaliperRR, keys::PartCategory::BrakeCaliper},
    {&TuningLoader::BrakeCaliperFL, keys::PartCategory::BrakeCaliper},
    {&TuningLoader::BrakeCaliperRL, keys::PartCategory::BrakeCaliper},
    {&TuningLoader::DashboardAccessories, keys::PartCategory::DashboardAccessory},
    {&TuningLoader::LicensePlate, keys::PartCategory::LicensePlate},
};

struct CarTemplate {
  World w;
  Entity* car = w.CreateEntity("Car");
  TuningLoader* loader = nullptr;
  VehicleController* vehicle = nullptr;
  TextMesh* plate = nullptr;

  CarTemplate() {
    car->SetActive(false);  // dressed before it starts, as a spawned template is
    vehicle = car->AddComponent<VehicleController>();
    loader = car->AddComponent<TuningLoader>();
    loader->CarNumber = kCar;
    plate = w.CreateEntity("Plate", car)->AddComponent<TextMesh>();
    plate->text = "TEMPLATE";
    loader->PlateText = plate;
    int n = 0;
    for (const ListOf& l : kLists) {
      auto& list = loader->*l.list;
      for (int i = 0; i < kVariants; ++i) list.push_back(w.CreateEntity("part" + std::to_string(n++), car));
    }
  }
  PreferenceStore& prefs() { return Prefs(w); }
  void Begin() {
    car->SetActive(true);
    w.Frame(0.02f);
  }
  // The only shown object of the list, or -1.
  static int Shown(const std::vector<EntityRef>& list) { return test::OnlyActiveIndex(list); }
};

TEST(TuningLoader, ShowsTheStoredVariantOfEveryCategoryAndThePlateText) {
  CarTemplate t;
  const int stored[keys::kPartCategoryCount] = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1};
  for (int c = 0; c < keys::kPartCategoryCount; ++c)
    t.prefs().SetInt(keys::SelectedPartKey(kCar, static_cast<keys::PartCategory>(c)), stored[c]);
  t.prefs().SetInt("3HoodSelected", 0);  // another car's keys are not read
  t.prefs().SetString("Plate_Text4", "GARAGE1");
  t.Begin();
  for (const ListOf& l : kLists) {
    const int c = static_cast<int>(l.category);
    EXPECT_EQ(CarTemplate::Shown(t.loader->*l.list), stored[c]) << "category " << c;
  }
  EXPECT_EQ(t.loader->parts[PartCategory::Hood], 2);
  EXPECT_EQ(t.loader->parts[PartCategory::Wheels], 1);
  EXPECT_EQ(t.loader->parts[PartCategory::ExhaustFlame], 2);
  EXPECT_EQ(t.loader->parts[PartCategory::LicensePlate], 1);
  EXPECT_EQ(t.loader->PlateTextLoaded, "GARAGE1");
  EXPECT_EQ(t.plate->text, "GARAGE1");
  EXPECT_TRUE(t.vehicle->exhaustFlame);  // flame variant 2
}

TEST(TuningLoader, AStoredPlateTextLongerThanThePlateFieldIsCut) {
  CarTemplate t;
  t.prefs().SetString("Plate_Text4", std::string(1 << 20, 'Q'));
  t.Begin();
  EXPECT_EQ(t.loader->PlateTextLoaded, "QQQQQQQQ");
  EXPECT_EQ(t.plate->text, "QQQQQQQQ");
  EXPECT_EQ(t.prefs().GetString("Plate_Text4"), "QQQQQQQQ");
}

TEST(TuningLoader, AnEmptyStoreShowsTheStandardPartsAndTheDefaultPlate) {
  CarTemplate t;
  for (const ListOf& l : kLists)
    for (const EntityRef& e : t.loader->*l.list) e->SetActive(true);
  t.Begin();
  for (const ListOf& l : kLists) EXPECT_EQ(CarTemplate::Shown(t.loader->*l.list), 0);
  EXPECT_EQ(t.plate->text, "KRVT");
  EXPECT_EQ(t.loader->parts[PartCategory::ExhaustFlame], 0);
  EXPECT_FALSE(t.vehicle->exhaustFlame);
}

TEST(TuningLoader, AnyFlameVariantButTheStandardOneSwitchesTheExhaustFlamesOn) {
  const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {2, true}, {7, true}};
  for (const auto& [stored, on] : cases) {
    SCOPED_TRACE(stored);
    CarTemplate t;
    t.vehicle->exhaustFlame = !on;
    t.prefs().SetInt("4ExhaustFlameSelected", stored);
    t.Begin();
    EXPECT_EQ(t.vehicle->exhaustFlame, on);
  }
  CarTemplate t;
  t.Begin();
  t.loader->FlameOn();
  EXPECT_TRUE(t.vehicle->exhaustFlame);
  t.loader->FlameOff();
  EXPECT_FALSE(t.vehicle->exhaustFlame);
}

TEST(TuningLoader, WithoutLoadPlateThePlateIsLeftAlone) {
  CarTemplate t;
  t.loader->LoadPlate = false;
  t.prefs().SetString("Plate_Text4", "GARAGE1");
  t.Begin();
  EXPECT_EQ(t.loader->PlateTextLoaded, "null");
  EXPECT_EQ(t.plate->text, "TEMPLATE");
}

TEST(TuningLoader, ACategoryWithoutObjectsKeepsWhateverTheCarShows) {
  CarTemplate t;
  std::vector<EntityRef> roofs = t.loader->Roofs;
  t.loader->Roofs.clear();
  std::vector<EntityRef> wheelFR = t.loader->WheelFR;
  t.loader->WheelFL.clear();  // no wheels of its own: the other corners are left too
  for (const EntityRef& e : roofs) e->SetActive(true);
  for (const EntityRef& e : wheelFR) e->SetActive(true);
  t.prefs().SetInt("4RoofSelected", 1);
  t.prefs().SetInt("4WheelSelected", 2);
  t.Begin();
  for (const EntityRef& e : roofs) EXPECT_TRUE(e->activeSelf());
  for (const EntityRef& e : wheelFR) EXPECT_TRUE(e->activeSelf());
  EXPECT_EQ(t.loader->parts[PartCategory::Roof], 1);
}

TEST(TuningLoader, AStoredVariantBeyondTheListShowsTheStandardPart) {
  CarTemplate t;
  t.prefs().SetInt("4SpoilerSelected", 3);
  t.prefs().SetInt("4WheelSelected", 9);
  t.prefs().SetInt("4HoodSelected", -1);
  t.Begin();
  EXPECT_EQ(CarTemplate::Shown(t.loader->spoilers), 0);
  EXPECT_EQ(CarTemplate::Shown(t.loader->Hoods), 0);
  for (auto list :
       {&TuningLoader::WheelFR, &TuningLoader::WheelRR, &TuningLoader::WheelFL, &TuningLoader::WheelRL})
    EXPECT_EQ(CarTemplate::Shown(t.loader->*list), 0);
  EXPECT_TRUE(t.w.log().Contains(
      "TuningLoader on Car: car 4 has no Spoiler variant 3 (3 variants); showing the standard part"));
  EXPECT_TRUE(t.w.log().Contains(
      "TuningLoader on Car: car 4 has no Wheel variant 9 (3 variants); showing the standard part"));
}

TEST(TuningLoader, UpdateTuningShowsTheGivenVariantsButNotTheFlameArgument) {
  CarTemplate t;
  t.prefs().SetInt("4ExhaustFlameSelected", 1);
  t.Begin();
  t.loader->UpdateTuning(2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 2);
  for (const ListOf& l : kLists) EXPECT_EQ(CarTemplate::Shown(t.loader->*l.list), 2);
  EXPECT_EQ(t.loader->parts[PartCategory::ExhaustFlame], 1);
  EXPECT_TRUE(t.vehicle->exhaustFlame);
  EXPECT_EQ(t.loader->parts[PartCategory::Spoiler], 2);
}

TEST(TuningLoader, ANegativeCarNumberLoadsNothing) {
  CarTemplate t;
  t.loader->CarNumber = -1;
  t.prefs().SetString("Plate_Text1", "X");
  t.Begin();
  EXPECT_EQ(t.plate->text, "TEMPLATE");
  EXPECT_TRUE(t.w.log().Contains(
      "TuningLoader on Car: car number -1 is not a catalogue index; the stored parts are not loaded"));
}

}  // namespace
}  // namespace kc
