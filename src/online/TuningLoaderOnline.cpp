/*
 * Dresses a networked car in its part variants. On the owner, Start fills parts from the store,
 * shows them through Apply and then sends the same numbers as UpdateTuning; on another peer Start
 * only finds the view and leaves the parts to that call. UpdateTuning writes the same parts and
 * runs the same Apply, so both routes end in ShowSingle and ShowCorners, which check each index
 * against this car's own lists. The kSent table fixes the argument order for sender and receiver
 * alike.
 */
#include "online/TuningLoaderOnline.h"

#include <string_view>

#include "garage/PartObjects.h"
#include "garage/SaveKeys.h"
#include "online/NetCalls.h"
#include "platform/core/World.h"
#include "platform/net/NetworkView.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"

namespace kc {

using keys::PartCategory;

namespace {
// The categories "UpdateTuning" carries, in the order of its arguments.
constexpr PartCategory kSent[] = {PartCategory::FrontBumper,
                                  PartCategory::RearBumper,
                                  PartCategory::SideSkirt,
                                  PartCategory::Hood,
                                  PartCategory::Roof,
                                  PartCategory::Spoiler,
                                  PartCategory::Wheels,
                                  PartCategory::SteeringWheel,
                                  PartCategory::TrunkThings,
                                  PartCategory::BrakeCaliper,
                                  PartCategory::DashboardAccessory,
                                  PartCategory::LicensePlate};
}  // namespace

void TuningLoaderOnline::Describe(Schema<TuningLoaderOnline>& s) {
  s.Field("CarNumber", &TuningLoaderOnline::CarNumber);
  s.Field("FrontBumpers", &TuningLoaderOnline::FrontBumpers);
  s.Field("RearBumpers", &TuningLoaderOnline::RearBumpers);
  s.Field("SideSkirts", &TuningLoaderOnline::SideSkirts);
  s.Field("Hoods", &TuningLoaderOnline::Hoods);
  s.Field("Roofs", &TuningLoaderOnline::Roofs);
  s.Field("spoilers", &TuningLoaderOnline::spoilers);
  s.Field("WheelFR", &TuningLoaderOnline::WheelFR);
  s.Field("WheelRR", &TuningLoaderOnline::WheelRR);
  s.Field("WheelFL", &TuningLoaderOnline::WheelFL);
  s.Field("WheelRL", &TuningLoaderOnline::WheelRL);
  s.Field("SteeringWheels", &TuningLoaderOnline::SteeringWheels);
  s.Field("TrunkParts", &TuningLoaderOnline::TrunkParts);
  s.Field("BrakeCaliperFR", &TuningLoaderOnline::BrakeCaliperFR);
  s.Field("BrakeCaliperRR", &TuningLoaderOnline::BrakeCaliperRR);
  s.Field("BrakeCaliperFL", &TuningLoaderOnline::BrakeCaliperFL);
  s.Field("BrakeCaliperRL", &TuningLoaderOnline::BrakeCaliperRL);
  s.Field("DashboardAccessories", &TuningLoaderOnline::DashboardAccessories);
  s.Field("LicensePlate", &TuningLoaderOnline::LicensePlate);
  s.Field("LoadPlate", &TuningLoaderOnline::LoadPlate);
  s.Field("PlateText", &TuningLoaderOnline::PlateText);
  s.Field("view", &TuningLoaderOnline::view);
  PartSelection::DescribeFields(s, &TuningLoaderOnline::parts, PartCategory::FrontBumper,
                                PartCategory::DashboardAccessory);
  PartSelection::DescribeFields(s, &TuningLoaderOnline::parts, PartCategory::LicensePlate,
                                PartCategory::LicensePlate);
  s.Field("PlateTextLoaded", &TuningLoaderOnline::PlateTextLoaded);
  // The name must stay equal to the one Start sends, and the parameter order equal to kSent.
  s.Remote("UpdateTuning", &TuningLoaderOnline::UpdateTuning);
}
KC_COMPONENT(TuningLoaderOnline);

void TuningLoaderOnline::Start() {
  view = GetComponent<NetworkView>();
  NetworkView* v = view.get();
  if (!v || !v->IsMine()) return;  // another's car: its owner's call dresses it
  const PreferenceStore& prefs = Prefs(world());
  // A category with nothing stored reads as 0, the standard part.
  for (PartCategory c : kSent)
    parts[c] = prefs.GetInt(keys::CarKey(CarNumber, keys::CategoryKeys(c).selected), 0);
  // With LoadPlate off the configured text stays; with it on, an owner who stored no plate gets
  // "KRVT".
  if (LoadPlate) PlateTextLoaded = prefs.GetString(keys::CarKey(keys::kPlateText, CarNumber), "KRVT");
  Apply();
  std::vector<RpcArg> args;
  // The numbers go out as stored, unchecked; each receiver checks them against its own lists when
  // it shows them.
  for (PartCategory c : kSent) args.emplace_back(static_cast<int32_t>(parts[c]));
  v->Rpc("UpdateTuning", RpcTarget::AllBuffered, args);
}

void TuningLoaderOnline::UpdateTuning(int FrBump, int ReBump, int SiSk, int Ho, int Ro, int spo, int whe,
                                      int StWhe, int TrPrts, int BrCalip, int DshBrd, int Plts) {
  // Start sets view, so a call handled before Start has run looks the view up on this object
  // instead.
  if (!netcalls::FromOwner(*this, view.get() ? view.get() : GetComponent<NetworkView>(), "UpdateTuning"))
    return;
  const int given[] = {FrBump, ReBump, SiSk, Ho, Ro, spo, whe, StWhe, TrPrts, BrCalip, DshBrd, Plts};
  // Pairs by position: whe is the seventh argument, index 6, and kSent[6] is Wheels. A new
  // category needs its place in kSent, in the parameters and in given.
  for (size_t i = 0; i < std::size(given); ++i) parts[kSent[i]] = given[i];
  Apply();
}

// Shows whatever parts holds now. It can run again after each change, since every list is hidden
// before its chosen variant is shown.
void TuningLoaderOnline::Apply() {
  ShowSingle(PartCategory::FrontBumper, FrontBumpers);
  ShowSingle(PartCategory::RearBumper, RearBumpers);
  ShowSingle(PartCategory::SideSkirt, SideSkirts);
  ShowSingle(PartCategory::Hood, Hoods);
  ShowSingle(PartCategory::Roof, Roofs);
  ShowSingle(PartCategory::Spoiler, spoilers);
  // Front-left must stay at index 1 here and in calipers, because ShowCorners reads that entry as
  // the reference list.
  const std::vector<EntityRef>* wheels[4] = {&WheelFR, &WheelFL, &WheelRR, &WheelRL};
  ShowCorners(PartCategory::Wheels, wheels);
  // The plate text is no argument of UpdateTuning, so this writes the stored text only on the
  // owner.
  if (LoadPlate)
    if (TextMesh* plate = PlateText.get()) plate->SetText(PlateTextLoaded);
  ShowSingle(PartCategory::SteeringWheel, SteeringWheels);
  ShowSingle(PartCategory::TrunkThings, TrunkParts);
  const std::vector<EntityRef>* calipers[4] = {&BrakeCaliperFR, &BrakeCaliperFL, &BrakeCaliperRR,
                                               &BrakeCaliperRL};
  ShowCorners(PartCategory::BrakeCaliper, calipers);
  ShowSingle(PartCategory::DashboardAccessory, DashboardAccessories);
  ShowSingle(PartCategory::LicensePlate, LicensePlate);
}

// A variant the car's lists do not have (an index from a damaged save or a bad peer)
// shows the standard part.
int TuningLoaderOnline::Checked(PartCategory category, size_t count) {
  // Only the returned index is corrected; parts keeps the number it was given. With three
  // variants, 0 to 2 pass, while 3 or -1 gives a warning and 0.
  const int selected = parts[category];
  if (selected >= 0 && selected < static_cast<int>(count)) return selected;
  std::string_view word = keys::CategoryKeys(category).selected.word;
  // Cuts the eight letters of "Selected" for the log, so FrontBumperSelected would read
  // FrontBumper. The cut is not checked: each category's word must be at least that long.
  word.remove_suffix(std::string_view("Selected").size());
  world().log().Warning("TuningLoaderOnline on " + entity().name() + ": car " + std::to_string(CarNumber) +
                        " has no " + std::string(word) + " variant " + std::to_string(selected) + " (" +
                        std::to_string(count) + " variants); showing the standard part");
  return 0;
}

void TuningLoaderOnline::ShowSingle(PartCategory category, const std::vector<EntityRef>& list) {
  // Leaving before Checked keeps a category the car lacks from logging a warning.
  if (list.empty()) return;
  const int index = Checked(category, list.size());
  part_objects::HideAll(list);
  part_objects::Show(list, index);
}

// The front-left list decides whether the car has its own variants of this part.
void TuningLoaderOnline::ShowCorners(PartCategory category, const std::vector<EntityRef>* corners[4]) {
  if (corners[1]->empty()) return;
  // One index serves all four corners and is checked against the front-left count alone, so the
  // four lists need the same length and variant order.
  const int index = Checked(category, corners[1]->size());
  for (int i = 0; i < 4; ++i) part_objects::HideAll(*corners[i]);
  for (int i = 0; i < 4; ++i) part_objects::Show(*corners[i], index);
}

}  // namespace kc
