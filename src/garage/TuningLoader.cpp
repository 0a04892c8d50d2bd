/*
 * Turns a car's stored part selections into visible objects. Start fills `parts` and the plate
 * text for CarNumber, then calls Apply, which goes category by category through the lists and
 * leaves the selected variant showing. UpdateTuning is the second way in: it overwrites `parts`
 * with the caller's numbers and runs the same Apply. Both ways share `parts` and PlateTextLoaded,
 * so these must be set before Apply runs. Checked stands between a selection and a list, so a
 * number the list cannot hold shows variant 0.
 */
#include "garage/TuningLoader.h"

#include <iterator>
#include <string_view>

#include "garage/PartObjects.h"
#include "garage/SaveKeys.h"
#include "garage/StoredValues.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {

using keys::PartCategory;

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
  // The selections are described in two runs with PlateTextLoaded between them, so the fields come
  // out in the order the header gives; a category moved across that split changes the order.
  PartSelection::DescribeFields(s, &TuningLoader::parts, PartCategory::FrontBumper, PartCategory::SteeringWheel);
  s.Field("PlateTextLoaded", &TuningLoader::PlateTextLoaded);
  PartSelection::DescribeFields(s, &TuningLoader::parts, PartCategory::TrunkThings, PartCategory::LicensePlate);
  s.Op("UpdateTuning", &TuningLoader::UpdateTuning);
  s.Op("FlameOn", &TuningLoader::FlameOn);
  s.Op("FlameOff", &TuningLoader::FlameOff);
}
KC_COMPONENT(TuningLoader);

void TuningLoader::Start() {
  // Index 0 is a valid car. On a negative one Apply does not run either, so the flames and the
  // plate are left alone too.
  if (CarNumber < 0) {
    // No key of a negative index exists; the car keeps the parts its template shows.
    world().log().Warning("TuningLoader on " + entity().name() + ": car number " + std::to_string(CarNumber) +
                          " is not a catalogue index; the stored parts are not loaded");
    return;
  }
  PreferenceStore& prefs = Prefs(world());
  parts.Load(prefs, CarNumber);
  // Read before Apply, which copies it to the mesh. With LoadPlate off the string keeps what it
  // had and the mesh is not written.
  if (LoadPlate)
    PlateTextLoaded = stored::ReadText(world(), keys::CarKey(keys::kPlateText, CarNumber), "KRVT", stored::kPlateTextLimit);
  Apply();
}

// Changes only the selections in memory; nothing is written back to the preferences here.
// ExhaustFlame keeps its value in `parts`, and Apply sets the flames from that.
void TuningLoader::UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe, int StWhe,
                                int TrPrts, int BrCalip, int DshBrd, int Flms, int Plts) {
  (void)Flms;  // the flames keep following ExhaustFlameSelected
  // `given` and `categories` are paired by position, so a new part needs an entry at the same
  // place in both. For example, whe is at position 6 and lands in PartCategory::Wheels.
  const int given[] = {FrBump, ReBump, SiSk, Ho, Ro, spo, whe, StWhe, TrPrts, BrCalip, DshBrd, Plts};
  const PartCategory categories[] = {
      PartCategory::FrontBumper, PartCategory::RearBumper,   PartCategory::SideSkirt,
      PartCategory::Hood,        PartCategory::Roof,         PartCategory::Spoiler,
      PartCategory::Wheels,      PartCategory::SteeringWheel, PartCategory::TrunkThings,
      PartCategory::BrakeCaliper, PartCategory::DashboardAccessory, PartCategory::LicensePlate};
  for (size_t i = 0; i < std::size(given); ++i) parts[categories[i]] = given[i];
  Apply();
}

void TuningLoader::Apply() {
  ShowSingle(PartCategory::FrontBumper, FrontBumpers);
  ShowSingle(PartCategory::RearBumper, RearBumpers);
  ShowSingle(PartCategory::SideSkirt, SideSkirts);
  ShowSingle(PartCategory::Hood, Hoods);
  ShowSingle(PartCategory::Roof, Roofs);
  ShowSingle(PartCategory::Spoiler, spoilers);
  // The order is FR, FL, RR, RL. ShowCorners takes position 1 as the front-left list, so that one
  // must stay second.
  const std::vector<EntityRef>* wheels[4] = {&WheelFR, &WheelFL, &WheelRR, &WheelRL};
  ShowCorners(PartCategory::Wheels, wheels);
  if (LoadPlate)
    if (TextMesh* plate = PlateText.get()) plate->SetText(PlateTextLoaded);
  ShowSingle(PartCategory::SteeringWheel, SteeringWheels);
  ShowSingle(PartCategory::TrunkThings, TrunkParts);
  const std::vector<EntityRef>* calipers[4] = {&BrakeCaliperFR, &BrakeCaliperFL, &BrakeCaliperRR,
                                               &BrakeCaliperRL};
  ShowCorners(PartCategory::BrakeCaliper, calipers);
  ShowSingle(PartCategory::DashboardAccessory, DashboardAccessories);
  // Any selection other than 0 counts as flames on.
  if (parts[PartCategory::ExhaustFlame] != 0)
    FlameOn();
  else
    FlameOff();
  ShowSingle(PartCategory::LicensePlate, LicensePlate);
}

// With 4 variants, selections 0 to 3 come back unchanged, while 4 or -1 logs a warning and gives
// 0. The value in `parts` is not corrected, so the warning comes again on the next Apply. Callers
// rule out an empty list first, since 0 would be no valid index there.
int TuningLoader::Checked(PartCategory category, size_t count) {
  const int selected = parts[category];
  if (selected >= 0 && selected < static_cast<int>(count)) return selected;
  // The category's word without "Selected": "Spoiler", "Wheel"...
  std::string_view word = keys::CategoryKeys(category).selected.word;
  // Relies on the key word ending in "Selected"; a word shorter than that suffix would make
  // remove_suffix undefined.
  word.remove_suffix(std::string_view("Selected").size());
  world().log().Warning("TuningLoader on " + entity().name() + ": car " + std::to_string(CarNumber) +
                        " has no " + std::string(word) + " variant " + std::to_string(selected) + " (" +
                        std::to_string(count) + " variants); showing the standard part");
  return 0;
}

void TuningLoader::ShowSingle(PartCategory category, const std::vector<EntityRef>& list) {
  if (list.empty()) return;
  const int index = Checked(category, list.size());
  // Everything is hidden before one variant is shown, so the variant shown earlier does not stay
  // on beside the new one.
  part_objects::HideAll(list);
  part_objects::Show(list, index);
}

// The front-left list decides whether the car has its own variants of this part.
void TuningLoader::ShowCorners(PartCategory category, const std::vector<EntityRef>* corners[4]) {
  // One index serves all four corners and is checked against the front-left list alone, so the
  // four lists need the same length and order.
  if (corners[1]->empty()) return;
  const int index = Checked(category, corners[1]->size());
  // All corners are hidden before any is shown, so an object listed under two corners is not
  // hidden again after it was shown.
  for (int i = 0; i < 4; ++i) part_objects::HideAll(*corners[i]);
  for (int i = 0; i < 4; ++i) part_objects::Show(*corners[i], index);
}

void TuningLoader::FlameOn() { SetFlames(true); }

void TuningLoader::FlameOff() { SetFlames(false); }

void TuningLoader::SetFlames(bool on) {
  // A car without a VehicleController has no flames to switch, and the call does nothing.
  if (VehicleController* car = GetComponent<VehicleController>()) car->SetExhaustFlame(on);
}

}  // namespace kc
