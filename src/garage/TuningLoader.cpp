#include "garage/TuningLoader.h"

#include "garage/PartObjects.h"
#include "garage/SaveKeys.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {

void TuningLoader::Describe(Schema<TuningLoader>& s) {
  s.Field("CarNumber", &TuningLoader::CarNumber);
  s.Field("FrontBumpers", &TuningLoader::FrontBumpers);
  s.Field("RearBumpers", &TuningLoader::RearBumpers);
  s.Field("SideSkirts", &TuningLoader::SideSkirts);
  s.Field("Hoods", &TuningLoader::Hoods);
  s.Field("Roofs", &TuningLoader::Roofs);
  s.Field("spoilers", &TuningLoader::spoilers);
  s.Field("WheelFR", &TuningLoader::WheelFR);
  s.Field("WheelRR", &TuningLoader::WheelRR);
  s.Field("WheelFL", &TuningLoader::WheelFL);
  s.Field("WheelRL", &TuningLoader::WheelRL);
  s.Field("SteeringWheels", &TuningLoader::SteeringWheels);
  s.Field("LoadPlate", &TuningLoader::LoadPlate);
  s.Field("PlateText", &TuningLoader::PlateText);
  s.Field("TrunkParts", &TuningLoader::TrunkParts);
  s.Field("BrakeCaliperFR", &TuningLoader::BrakeCaliperFR);
  s.Field("BrakeCaliperRR", &TuningLoader::BrakeCaliperRR);
  s.Field("BrakeCaliperFL", &TuningLoader::BrakeCaliperFL);
  s.Field("BrakeCaliperRL", &TuningLoader::BrakeCaliperRL);
  s.Field("DashboardAccessories", &TuningLoader::DashboardAccessories);
  s.Field("LicensePlate", &TuningLoader::LicensePlate);
  s.Field("FrontBumperSelected", &TuningLoader::FrontBumperSelected);
  s.Field("RearBumperSelected", &TuningLoader::RearBumperSelected);
  s.Field("SideSkirtSelected", &TuningLoader::SideSkirtSelected);
  s.Field("HoodSelected", &TuningLoader::HoodSelected);
  s.Field("RoofSelected", &TuningLoader::RoofSelected);
  s.Field("SpoilerSelected", &TuningLoader::SpoilerSelected);
  s.Field("WheelSelected", &TuningLoader::WheelSelected);
  s.Field("SteeringWheelSelected", &TuningLoader::SteeringWheelSelected);
  s.Field("PlateTextLoaded", &TuningLoader::PlateTextLoaded);
  s.Field("TrunkThingSelected", &TuningLoader::TrunkThingSelected);
  s.Field("BrakeCaliperSelected", &TuningLoader::BrakeCaliperSelected);
  s.Field("DashboardAccSelected", &TuningLoader::DashboardAccSelected);
  s.Field("ExhaustFlameSelected", &TuningLoader::ExhaustFlameSelected);
  s.Field("LicensePlateSelected", &TuningLoader::LicensePlateSelected);
  s.Op("UpdateTuning", &TuningLoader::UpdateTuning);
  s.Op("FlameOn", &TuningLoader::FlameOn);
  s.Op("FlameOff", &TuningLoader::FlameOff);
}
KC_COMPONENT(TuningLoader);

void TuningLoader::Start() {
  using keys::PartCategory;
  if (CarNumber < 0) {
    // No key of a negative index exists; the car keeps the parts its template shows.
    world().log().Warning("TuningLoader on " + entity().name() + ": car number " + std::to_string(CarNumber) +
                          " is not a catalogue index; the stored parts are not loaded");
    return;
  }
  PreferenceStore& prefs = Prefs(world());
  auto read = [&](PartCategory c) { return prefs.GetInt(keys::SelectedPartKey(CarNumber, c), 0); };
  FrontBumperSelected = read(PartCategory::FrontBumper);
  RearBumperSelected = read(PartCategory::RearBumper);
  SideSkirtSelected = read(PartCategory::SideSkirt);
  HoodSelected = read(PartCategory::Hood);
  RoofSelected = read(PartCategory::Roof);
  SpoilerSelected = read(PartCategory::Spoiler);
  WheelSelected = read(PartCategory::Wheels);
  SteeringWheelSelected = read(PartCategory::SteeringWheel);
  TrunkThingSelected = read(PartCategory::TrunkThings);
  BrakeCaliperSelected = read(PartCategory::BrakeCaliper);
  DashboardAccSelected = read(PartCategory::DashboardAccessory);
  ExhaustFlameSelected = read(PartCategory::ExhaustFlame);
  LicensePlateSelected = read(PartCategory::LicensePlate);
  if (LoadPlate) PlateTextLoaded = prefs.GetString(keys::CarKey(keys::kPlateText, CarNumber), "KRVT");
  UpdateTuning(FrontBumperSelected, RearBumperSelected, SideSkirtSelected, HoodSelected, RoofSelected,
               SpoilerSelected, WheelSelected, SteeringWheelSelected, TrunkThingSelected,
               BrakeCaliperSelected, DashboardAccSelected, ExhaustFlameSelected, LicensePlateSelected);
}

void TuningLoader::UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe, int StWhe,
                                int TrPrts, int BrCalip, int DshBrd, int Flms, int Plts) {
  (void)Flms;
  FrontBumperSelected = FrBump;
  RearBumperSelected = ReBump;
  SideSkirtSelected = SiSk;
  HoodSelected = Ho;
  RoofSelected = Ro;
  SpoilerSelected = spo;
  WheelSelected = whe;
  SteeringWheelSelected = StWhe;
  TrunkThingSelected = TrPrts;
  BrakeCaliperSelected = BrCalip;
  DashboardAccSelected = DshBrd;
  LicensePlateSelected = Plts;

  ShowSingle("FrontBumper", FrontBumpers, FrBump);
  ShowSingle("RearBumper", RearBumpers, ReBump);
  ShowSingle("SideSkirt", SideSkirts, SiSk);
  ShowSingle("Hood", Hoods, Ho);
  ShowSingle("Roof", Roofs, Ro);
  ShowSingle("Spoiler", spoilers, spo);
  const std::vector<EntityRef>* wheels[4] = {&WheelFR, &WheelFL, &WheelRR, &WheelRL};
  ShowCorners("Wheel", wheels, whe);
  if (LoadPlate)
    if (TextMesh* plate = PlateText.get()) plate->SetText(PlateTextLoaded);
  ShowSingle("SteeringWheel", SteeringWheels, StWhe);
  ShowSingle("TrunkThing", TrunkParts, TrPrts);
  const std::vector<EntityRef>* calipers[4] = {&BrakeCaliperFR, &BrakeCaliperFL, &BrakeCaliperRR,
                                               &BrakeCaliperRL};
  ShowCorners("BrakeCaliper", calipers, BrCalip);
  ShowSingle("DashboardAcc", DashboardAccessories, DshBrd);
  if (ExhaustFlameSelected != 0)
    FlameOn();
  else
    FlameOff();
  ShowSingle("LicensePlate", LicensePlate, Plts);
}

int TuningLoader::Checked(const char* category, int selected, size_t count) {
  if (selected >= 0 && selected < static_cast<int>(count)) return selected;
  world().log().Warning("TuningLoader on " + entity().name() + ": car " + std::to_string(CarNumber) +
                        " has no " + category + " variant " + std::to_string(selected) + " (" +
                        std::to_string(count) + " variants); showing the standard part");
  return 0;
}

void TuningLoader::ShowSingle(const char* category, const std::vector<EntityRef>& list, int selected) {
  if (list.empty()) return;
  const int index = Checked(category, selected, list.size());
  part_objects::HideAll(list);
  part_objects::Show(list, index);
}

// The front-left list decides whether the car has its own variants of this part.
void TuningLoader::ShowCorners(const char* category, const std::vector<EntityRef>* corners[4], int selected) {
  if (corners[1]->empty()) return;
  const int index = Checked(category, selected, corners[1]->size());
  for (int i = 0; i < 4; ++i) part_objects::HideAll(*corners[i]);
  for (int i = 0; i < 4; ++i) part_objects::Show(*corners[i], index);
}

void TuningLoader::FlameOn() { SetFlames(true); }

void TuningLoader::FlameOff() { SetFlames(false); }

void TuningLoader::SetFlames(bool on) {
  if (VehicleController* car = GetComponent<VehicleController>()) car->SetExhaustFlame(on);
}

}  // namespace kc
