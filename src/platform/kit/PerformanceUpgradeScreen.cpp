/*
 * Shows a car's upgrade levels, prices and resulting figures, and sells the next level of an
 * upgrade. The stored upgrades are the source of truth: Refresh and Buy load them into levels_,
 * from which the prices and the figures are worked out. A purchase checks the kind and car, the
 * ownership, the top level and the payment, in that order, before it stores the new level and
 * refreshes the screen. CarSelected decides which car all of this is about.
 */
#include "platform/kit/PerformanceUpgradeScreen.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/kit/KitKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace kc {

void WorkshopCar::Describe(Schema<WorkshopCar>& s) {
  s.Field("PowerHp", &WorkshopCar::PowerHp).Unit("hp");
  s.Field("Torque", &WorkshopCar::Torque).Unit("N m");
  s.Field("Brake", &WorkshopCar::Brake);
  s.Field("TopSpeed", &WorkshopCar::TopSpeed).Unit("km/h");
  s.Field("Mass", &WorkshopCar::Mass).Unit("kg");
  s.Field("PriceFactor", &WorkshopCar::PriceFactor);
}

void PerformanceUpgradeScreen::Describe(Schema<PerformanceUpgradeScreen>& s) {
  DescribeShared(s);
  s.Field("Cars", &PerformanceUpgradeScreen::Cars);
  s.Field("LevelTexts", &PerformanceUpgradeScreen::LevelTexts);
  s.Field("LevelBars", &PerformanceUpgradeScreen::LevelBars);
  s.Field("PriceTexts", &PerformanceUpgradeScreen::PriceTexts);
  s.Field("BuyButtons", &PerformanceUpgradeScreen::BuyButtons);
  s.Field("PowerText", &PerformanceUpgradeScreen::PowerText);
  s.Field("TopSpeedText", &PerformanceUpgradeScreen::TopSpeedText);
  s.Field("AccelText", &PerformanceUpgradeScreen::AccelText);
  s.Field("WeightText", &PerformanceUpgradeScreen::WeightText);
  s.Field("PowerBar", &PerformanceUpgradeScreen::PowerBar);
  s.Field("TopSpeedBar", &PerformanceUpgradeScreen::TopSpeedBar);
  s.Field("AccelBar", &PerformanceUpgradeScreen::AccelBar);
  s.Field("WeightBar", &PerformanceUpgradeScreen::WeightBar);
  s.Field("RequireBought", &PerformanceUpgradeScreen::RequireBought);
  s.Op("SetCarSelected", &PerformanceUpgradeScreen::SetCarSelected);
  s.Op("Buy", &PerformanceUpgradeScreen::Buy);
  s.Op("Refresh", &PerformanceUpgradeScreen::Refresh);
}
KC_COMPONENT(PerformanceUpgradeScreen);

namespace {

// Text beyond 31 characters is cut off by snprintf instead of overrunning the buffer. Fixed(7.84f,
// 1) gives "7.8".
std::string Fixed(float v, int decimals) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  return buf;
}

constexpr const char* kNotOwned = "Buy this car in the showroom first";

// An unset bar is skipped. Setting without notice keeps a redraw from looking like the player
// moving the slider.
void SetBar(const Ref<Slider>& bar, float value) {
  if (Slider* s = bar.get()) s->SetValueWithoutNotify(value);
}

}  // namespace

void PerformanceUpgradeScreen::Start() { Refresh(); }

bool PerformanceUpgradeScreen::Owned() {
  // With RequireBought off, every car counts as owned; otherwise the stored flag must be exactly
  // 1, and a missing one reads as 0.
  return !RequireBought || Prefs(world()).GetInt(kitkeys::GameCarKey(CarSelected, kitkeys::kCarUnlocked), 0) == 1;
}

// Null when the index is outside Cars, which SetCarSelected doesn't prevent, so callers have to
// test the result.
const WorkshopCar* PerformanceUpgradeScreen::car() const {
  if (CarSelected < 0 || CarSelected >= static_cast<int>(Cars.size())) return nullptr;
  return &Cars[static_cast<size_t>(CarSelected)];
}

CarFigures PerformanceUpgradeScreen::figures() const {
  const WorkshopCar* c = car();
  // Uses levels_ as last loaded, so load the upgrades of the current car before calling this.
  // Without a car, a default StockCar stands in.
  return FiguresOf(c ? c->stock() : StockCar{}, EffectsOf(levels_));
}

void PerformanceUpgradeScreen::SetCarSelected(int car) {
  RecordHandedCar(car);
  CarSelected = car;
  // Clears the old message before Refresh, which may put up the not-owned one; the other way round
  // that would be wiped.
  Say("");
  Refresh();
}

void PerformanceUpgradeScreen::Buy(int kind) {
  const UpgradeKind* info = FindUpgradeKind(kind);
  const WorkshopCar* c = car();
  if (!info || !c) {
    world().log().Warning("PerformanceUpgradeScreen: no upgrade " + std::to_string(kind) + " for car " +
                          std::to_string(CarSelected));
    return;
  }
  if (!Owned()) {
    PlaySound(NotMoneySound);
    Say(kNotOwned);
    return;
  }
  // Loaded afresh, so the price and the top-level check rest on what is stored, not on what the
  // screen last showed. The kind serves as the index here, so kinds must match positions in
  // levels_.
  levels_ = LoadUpgrades(world(), CarSelected);
  const int level = levels_[static_cast<size_t>(kind)];
  if (level >= info->maxLevel) {
    PlaySound(ButtonSound);
    Say(std::string(info->label) + " is at its top level");
    Refresh();
    return;
  }
  const int price = NextLevelPrice(info->kind, level, c->PriceFactor);
  // Payment comes before the store, so a refused one leaves the level as it was.
  if (!Pay(price)) {
    Refresh();
    return;
  }
  // The price was for the step up from the current level: at level 2 this stores 3, and the
  // message names level 3.
  StoreUpgrade(world(), CarSelected, info->kind, level + 1);
  Refresh();
  Say(std::string(info->label) + " level " + std::to_string(level + 1) + " fitted for " + MoneyLabel(price));
}

void PerformanceUpgradeScreen::Refresh() {
  levels_ = LoadUpgrades(world(), CarSelected);
  ShowBalanceAndName();
  const WorkshopCar* c = car();
  // A car not bought yet shows what it would cost, without BUY buttons.
  const bool owned = Owned();
  if (!owned) Say(kNotOwned);
  for (int k = 0; k < kUpgradeKinds; ++k) {
    const UpgradeKind& info = kUpgradeKindsTable[static_cast<size_t>(k)];
    const int level = levels_[static_cast<size_t>(k)];
    const size_t i = static_cast<size_t>(k);
    // Each widget list may be shorter than the number of kinds or have unset places; those kinds
    // simply go without that widget.
    if (i < LevelTexts.size())
      if (Text* t = LevelTexts[i].get()) t->text = std::to_string(level) + " / " + std::to_string(info.maxLevel);
    // A share of the top level, 2 of 4 giving 0.5; without the casts the integer division would
    // give 0.
    if (i < LevelBars.size()) SetBar(LevelBars[i], static_cast<float>(level) / static_cast<float>(info.maxLevel));
    const int price = c ? NextLevelPrice(info.kind, level, c->PriceFactor) : 0;
    if (i < PriceTexts.size())
      if (Text* t = PriceTexts[i].get()) t->text = level >= info.maxLevel ? "MAX" : MoneyLabel(price);
    // BUY is active only while a level is left, the car is in the list and it is owned.
    if (i < BuyButtons.size())
      if (Entity* e = BuyButtons[i].get()) e->SetActive(level < info.maxLevel && c && owned);
  }
  const CarFigures f = figures();
  if (Text* t = PowerText.get()) t->text = Fixed(f.powerHp, 0) + " hp";
  if (Text* t = TopSpeedText.get()) t->text = Fixed(f.topSpeedKmh, 0) + " km/h";
  if (Text* t = AccelText.get()) t->text = Fixed(f.zeroToHundred, 1) + " s";
  if (Text* t = WeightText.get()) t->text = Fixed(f.massKg, 0) + " kg";
  // These bars get plain hp, km/h, seconds and kg, not shares, so each slider's own range sets its
  // scale. For acceleration, 9 s gives 15 - 9 = 6, and 17 s would give -2 but is held at 0.
  SetBar(PowerBar, f.powerHp);
  SetBar(TopSpeedBar, f.topSpeedKmh);
  // Quicker is fuller: the bar shows how far below 15 s the car gets to 100.
  SetBar(AccelBar, std::max(0.0f, 15.0f - f.zeroToHundred));
  SetBar(WeightBar, f.massKg);
}

}  // namespace kc
