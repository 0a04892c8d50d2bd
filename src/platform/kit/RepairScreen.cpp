/*
 * Turns a car's stored travel distance, service distance and dirt into labels, bars and warnings,
 * and sells the jobs that put the last two back to 0. The wash, oil and full-repair buttons all
 * end in Sell, which works out what the car needs, takes the money, writes the zeros and then
 * redraws. No condition is cached in the screen: the need checks and Refresh read the preferences
 * anew through Stored, so a changed key shows at the next Refresh. CarSelected picks both the keys
 * and the garage material, so it has to be set before any of them is used.
 */
#include "platform/kit/RepairScreen.h"

#include <cmath>
#include <cstdio>

#include "platform/core/World.h"
#include "platform/kit/KitKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace kc {

void RepairScreen::Describe(Schema<RepairScreen>& s) {
  DescribeShared(s);
  s.Field("WashPrice", &RepairScreen::WashPrice);
  s.Field("OilPrice", &RepairScreen::OilPrice);
  s.Field("RepairPrice", &RepairScreen::RepairPrice);
  s.Field("DirtMaterials", &RepairScreen::DirtMaterials);
  s.Field("OdometerText", &RepairScreen::OdometerText);
  s.Field("ServiceText", &RepairScreen::ServiceText);
  s.Field("OilText", &RepairScreen::OilText);
  s.Field("DirtText", &RepairScreen::DirtText);
  s.Field("EngineText", &RepairScreen::EngineText);
  s.Field("DamageText", &RepairScreen::DamageText);
  s.Field("OilBar", &RepairScreen::OilBar);
  s.Field("DirtBar", &RepairScreen::DirtBar);
  s.Field("WashPriceText", &RepairScreen::WashPriceText);
  s.Field("OilPriceText", &RepairScreen::OilPriceText);
  s.Field("RepairPriceText", &RepairScreen::RepairPriceText);
  s.Op("SetCarSelected", &RepairScreen::SetCarSelected);
  s.Op("Wash", &RepairScreen::Wash);
  s.Op("OilService", &RepairScreen::OilService);
  s.Op("FullRepair", &RepairScreen::FullRepair);
  s.Op("Refresh", &RepairScreen::Refresh);
}
KC_COMPONENT(RepairScreen);

namespace {

// The odometer's thresholds, in its stored measure.
constexpr float kFreshOil = 277777.78f;
constexpr float kNoWarnings = 1388888.9f;
constexpr float kOilWarning = 3055555.5f;
constexpr float kCheckEngine = 5000000.0f;
// Times this factor the four thresholds above read as 500, 2500, 5500 and 9000 on the display.
constexpr float kDisplayUnits = 0.0018f;
// Below this the car counts as clean.
constexpr float kCleanDirt = 0.001f;

// A reference that resolves to no text is skipped, so a scene may leave labels out.
void Set(const Ref<Text>& t, std::string s) {
  if (Text* x = t.get()) x->text = std::move(s);
}

}  // namespace

float RepairScreen::OilLevel(float s) {
  if (!(s >= kFreshOil)) return 1;  // NaN and below the first threshold: fresh
  // The level falls in steps, not evenly, and a value exactly on a threshold belongs to the worse
  // band: a displayed 5500 already gives 0.6.
  if (s < kOilWarning) return 0.8f;
  if (s < kCheckEngine) return 0.6f;
  return 0.3f;
}

std::string RepairScreen::OdometerLabel(float stored) {
  const double shown = std::clamp(static_cast<double>(stored) * kDisplayUnits, 0.0, 999999.9);
  // Rounding to whole tenths before splitting lets a carry run through all the digit groups. A
  // stored 1000000 becomes 18000 tenths and prints "001 800.0". The clamp above keeps both groups
  // at three digits but lets NaN through, so callers filter that first, as Stored does.
  const long tenths = std::lround(shown * 10);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%03ld %03ld.%ld", tenths / 10 / 1000, tenths / 10 % 1000, tenths % 10);
  return buf;
}

std::string RepairScreen::IntervalLabel(float stored) {
  // The lower cap fits the two-digit first group: a stored 3055555.5 prints "05 500.0".
  const double shown = std::clamp(static_cast<double>(stored) * kDisplayUnits, 0.0, 99999.9);
  const long tenths = std::lround(shown * 10);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02ld %03ld.%ld", tenths / 10 / 1000, tenths / 10 % 1000, tenths % 10);
  return buf;
}

void RepairScreen::Start() { Refresh(); }


// A stored driving value of this car; one that is negative or not a number reads as 0
// (the driving scene resets such a key itself when the car next starts).
float RepairScreen::Stored(std::string_view word) {
  const float v = Prefs(world()).GetFloat(kitkeys::GameCarKey(CarSelected, word), 0);
  // Infinity becomes 0 as well, so the comparisons and labels further on get a finite number.
  return std::isfinite(v) && v > 0 ? v : 0.0f;
}

bool RepairScreen::NeedsWash() { return Stored(kitkeys::kCarIndexDirt) > kCleanDirt; }
// A distance of exactly 0, which is what an oil service leaves, is the one state without a need.
bool RepairScreen::NeedsOil() { return Stored(kitkeys::kCarServicedDistance) > 0; }

void RepairScreen::SetCarSelected(int car) {
  RecordHandedCar(car);
  CarSelected = car;
  // The last message was about the car shown before.
  Say("");
  Refresh();
}

void RepairScreen::CleanGarageCar() {
  // The material list may be shorter than the range of car indices; the sale still stands then,
  // without a change to the garage model.
  if (CarSelected < 0 || CarSelected >= static_cast<int>(DirtMaterials.size())) return;
  if (Material* m = DirtMaterials[static_cast<size_t>(CarSelected)].get()) m->SetFloat("_Blend", 0);
}

void RepairScreen::Wash() { Sell(true, false); }
void RepairScreen::OilService() { Sell(false, true); }
void RepairScreen::FullRepair() { Sell(true, true); }

// Sells the jobs asked for that the car needs; only those are charged, so a full service
// of a car that only needs one job costs that job.
void RepairScreen::Sell(bool askWash, bool askOil) {
  const bool wash = askWash && NeedsWash(), oil = askOil && NeedsOil();
  const bool both = wash && oil;
  // Leaves before Pay, so a press for an unneeded job costs nothing.
  if (!wash && !oil) {
    PlaySound(ButtonSound);
    Say(askWash && askOil ? "Nothing to repair" : askWash ? "The car is clean already" : "The oil is fresh");
    return;
  }
  // The bundle price applies when both jobs are due. With the default prices a full repair costs
  // 450 for a dirty car with used oil, but 400 if it is clean and 150 if just the wash is due.
  const int price = both ? RepairPrice : (wash ? WashPrice : OilPrice);
  // Payment comes before the writes, so a refused one leaves dirt and service distance as they
  // were.
  if (!Pay(price)) return Refresh();
  PreferenceStore& store = Prefs(world());
  if (wash) {
    store.SetFloat(kitkeys::GameCarKey(CarSelected, kitkeys::kCarIndexDirt), 0);
    CleanGarageCar();
  }
  if (oil) store.SetFloat(kitkeys::GameCarKey(CarSelected, kitkeys::kCarServicedDistance), 0);
  // Runs after the keys are zeroed, because it reads them back for the bars and texts.
  Refresh();
  Say(std::string(both ? "Repaired" : wash ? "Washed" : "Oil changed") + " for " + MoneyLabel(price));
}

void RepairScreen::Refresh() {
  // Comes before the Stored calls, which build their keys from CarSelected.
  FollowHandedCar();
  ShowBalanceAndName();
  const float travel = Stored(kitkeys::kCarTraveledDistance);
  const float service = Stored(kitkeys::kCarServicedDistance);
  // Dirt above 1 is capped for display, so the text stops at "100% dirty".
  const float dirt = std::min(Stored(kitkeys::kCarIndexDirt), 1.0f);
  Set(OdometerText, OdometerLabel(travel));
  Set(ServiceText, IntervalLabel(service));
  // The suffix comparisons below rely on OilLevel returning these same step values: 0.8 reads "80%
  // due soon" and 0.6 reads "60%  change now".
  const float oil = OilLevel(service);
  Set(OilText, std::to_string(static_cast<int>(std::lround(oil * 100))) + "%" +
                   (oil >= 1 ? "  fresh" : oil >= 0.8f ? "  due soon" : "  change now"));
  if (Slider* s = OilBar.get()) s->SetValueWithoutNotify(oil);
  Set(DirtText, std::to_string(static_cast<int>(std::lround(dirt * 100))) + "% dirty");
  if (Slider* s = DirtBar.get()) s->SetValueWithoutNotify(dirt);
  // Tested from the worst state down; the last text covers what is left between kNoWarnings and
  // kOilWarning. A stored 2000000, displayed as 3600, gives "Service due soon".
  Set(EngineText, service >= kCheckEngine    ? "CHECK ENGINE: service overdue"
                  : service >= kOilWarning   ? "Oil warning on the dashboard"
                  : service <= kNoWarnings   ? "No warnings"
                                             : "Service due soon");
  // A missing key reads as 1, so the "off" text needs a stored 0.
  const int damage = Prefs(world()).GetInt(kitkeys::kCarDamageSet, 1);
  Set(DamageText, damage == 0 ? "Body damage is off in the options"
                              : "Body parts are fixed at the service points on the road");
  Set(WashPriceText, MoneyLabel(WashPrice));
  Set(OilPriceText, MoneyLabel(OilPrice));
  Set(RepairPriceText, MoneyLabel(RepairPrice));
}

}  // namespace kc
