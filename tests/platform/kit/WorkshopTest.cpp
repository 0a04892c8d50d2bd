// The workshop's arithmetic and stored values: upgrade prices and what a purchase does to
// "Money" and the kit's keys, the limits that stored values are clamped to, and the
// wheel alignment's arch rule.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/kit/KitKeys.h"
#include "platform/kit/PerformanceUpgradeScreen.h"
#include "platform/kit/RepairScreen.h"
#include "platform/kit/SettingsScreen.h"
#include "platform/kit/WheelAlignmentScreen.h"
#include "platform/kit/Workshop.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace kc::test {
namespace {

int Money(World& w) { return Prefs(w).GetInt("Money", -12345); }

struct UpgradeShop {
  World w;
  Entity* not_money = nullptr;
  PerformanceUpgradeScreen* screen = nullptr;
  explicit UpgradeShop(int cars = 3) {
    Entity* e = w.CreateEntity("Workshop");
    not_money = w.CreateEntity("NotMoney");
    not_money->SetActive(false);
    Entity* notice = w.CreateEntity("Notice");
    Text* t = notice->AddComponent<Text>();
    screen = e->AddComponent<PerformanceUpgradeScreen>();
    for (int i = 0; i < cars; ++i) screen->Cars.push_back(WorkshopCar{});
    screen->NotMoney = not_money;
    screen->Notice = t;
    for (int i = 0; i < cars; ++i) Prefs(w).SetInt(std::to_string(i) + "CarUnlocked", 1);
    w.Frame(0.02f);
  }
};

}  // namespace

TEST(WorkshopKeys, HaveTheKitsOwnShapeThatNoGameKeyCanTake) {
  const struct {
    std::string key, expected;
  } cases[] = {
      {UpgradeKey(3, Upgrade::Engine), "kit.perf.3.engine"},
      {UpgradeKey(12, Upgrade::Weight), "kit.perf.12.weight"},
      {UpgradeKey(0, Upgrade::Tyres), "kit.perf.0.tyres"},
      {AlignmentKey(3, AlignItem::RideHeight), "kit.align.3.rideheight"},
      {AlignmentKey(7, AlignItem::WheelSize), "kit.align.7.wheelsize"},
      {kitkeys::GameCarKey(12, kitkeys::kCarIndexDirt), "12CarIndexDirt"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.key, c.expected);
  // Car 1 and car 12 never share a key, whatever the item.
  EXPECT_NE(UpgradeKey(1, Upgrade::Turbo), UpgradeKey(12, Upgrade::Turbo));
  for (const UpgradeKind& k : kUpgradeKindsTable) {
    const std::string key = UpgradeKey(1, k.kind);
    // No game key holds a '.', and the kit's never holds an '_' (the body kit's bought-part
    // words always carry theirs).
    EXPECT_NE(key.find('.'), std::string::npos);
    EXPECT_EQ(key.find('_'), std::string::npos);
  }
}

TEST(WorkshopPrices, TheNextLevelCostsItsNumberTimesTheBaseRoundedTo50) {
  const struct {
    Upgrade kind;
    int level;
    float factor;
    int price;
  } cases[] = {
      {Upgrade::Engine, 0, 1, 2500},   {Upgrade::Engine, 1, 1, 5000},  {Upgrade::Engine, 3, 1, 10000},
      {Upgrade::Engine, 4, 1, 0},      // at the top: nothing to buy
      {Upgrade::Turbo, 0, 1.43f, 5700},  // 5720 to the nearest 50
      {Upgrade::Tyres, 2, 0.6f, 2150},   // 3 * 1200 * 0.6 = 2160
      {Upgrade::Brakes, -3, 1, 1500},    // a negative level counts as stock
      {Upgrade::Weight, 0, NAN, 3000},   // a broken factor is 1
      {Upgrade::Weight, 0, 0.001f, 300}, // factors below 0.1 count as 0.1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " level " + std::to_string(c.level));
    EXPECT_EQ(NextLevelPrice(c.kind, c.level, c.factor), c.price);
  }
}

TEST(WorkshopUpgrades, BuyingPaysFromMoneyAndStoresTheLevelForThatCarOnly) {
  UpgradeShop shop;
  Prefs(shop.w).SetInt("Money", 6000);
  shop.screen->SetCarSelected(1);
  shop.screen->Buy(static_cast<int>(Upgrade::Engine));
  EXPECT_EQ(Money(shop.w), 3500);
  EXPECT_EQ(Prefs(shop.w).GetInt("kit.perf.1.engine", -1), 1);
  EXPECT_FALSE(Prefs(shop.w).HasKey("kit.perf.0.engine"));
  EXPECT_EQ(shop.screen->noticeText(), "ENGINE level 1 fitted for 2500 $");
  // Level 2 costs 5000: refused as the body shop refuses, nothing taken, nothing fitted.
  shop.screen->Buy(static_cast<int>(Upgrade::Engine));
  EXPECT_EQ(Money(shop.w), 3500);
  EXPECT_EQ(Prefs(shop.w).GetInt("kit.perf.1.engine", -1), 1);
  EXPECT_TRUE(shop.not_money->activeSelf());
  // Exactly enough money buys it and leaves 0.
  shop.not_money->SetActive(false);
  Prefs(shop.w).SetInt("Money", 5000);
  shop.screen->Buy(static_cast<int>(Upgrade::Engine));
  EXPECT_EQ(Money(shop.w), 0);
  EXPECT_EQ(Prefs(shop.w).GetInt("kit.perf.1.engine", -1), 2);
  EXPECT_FALSE(shop.not_money->activeSelf());
  // Another car starts from stock.
  shop.screen->SetCarSelected(2);
  EXPECT_EQ(shop.screen->levels()[0], 0);
}

TEST(WorkshopUpgrades, OnlyABoughtCarIsUpgraded) {
  UpgradeShop shop;
  Prefs(shop.w).SetInt("1CarUnlocked", 0);
  shop.screen->SetCarSelected(1);
  shop.screen->Buy(0);
  EXPECT_FALSE(Prefs(shop.w).HasKey("Money"));
  EXPECT_FALSE(Prefs(shop.w).HasKey("kit.perf.1.engine"));
  EXPECT_EQ(shop.screen->noticeText(), "Buy this car in the showroom first");
}

TEST(WorkshopUpgrades, WithoutStoredMoneyTheStartMoneyIsTheBalance) {
  UpgradeShop shop;
  shop.screen->Buy(static_cast<int>(Upgrade::Brakes));
  EXPECT_EQ(Money(shop.w), 50000 - 1500);
}

TEST(WorkshopUpgrades, ATopLevelIsNotChargedAgainAndUnknownKindsChangeNothing) {
  UpgradeShop shop;
  Prefs(shop.w).SetInt("Money", 100000);
  Prefs(shop.w).SetInt("kit.perf.0.turbo", 3);
  shop.screen->Buy(static_cast<int>(Upgrade::Turbo));
  shop.screen->Buy(-1);
  shop.screen->Buy(7);
  EXPECT_EQ(Money(shop.w), 100000);
  EXPECT_EQ(Prefs(shop.w).GetInt("kit.perf.0.turbo", -1), 3);
  // A car index the screen has no figures for buys nothing either.
  shop.screen->SetCarSelected(9);
  shop.screen->Buy(0);
  EXPECT_EQ(Money(shop.w), 100000);
}

TEST(WorkshopUpgrades, ANegativeStoredBalanceIsZero) {
  UpgradeShop shop;
  Prefs(shop.w).SetInt("Money", -400);
  shop.screen->Buy(0);
  EXPECT_EQ(Money(shop.w), 0);
  EXPECT_TRUE(shop.not_money->activeSelf());
}

TEST(WorkshopLimits, StoredLevelsOutsideTheirRangeAreClampedAndStoredAgain) {
  World w;
  PreferenceStore& p = Prefs(w);
  p.SetInt("kit.perf.4.engine", 9);
  p.SetInt("kit.perf.4.turbo", -2);
  p.SetString("kit.perf.4.tyres", "lots");
  p.SetInt("kit.perf.4.brakes", 2);
  const UpgradeLevels l = LoadUpgrades(w, 4);
  EXPECT_EQ(l[static_cast<int>(Upgrade::Engine)], 4);
  EXPECT_EQ(l[static_cast<int>(Upgrade::Turbo)], 0);
  EXPECT_EQ(l[static_cast<int>(Upgrade::Tyres)], 0);
  EXPECT_EQ(l[static_cast<int>(Upgrade::Brakes)], 2);
  EXPECT_EQ(p.GetInt("kit.perf.4.engine", -1), 4);
  EXPECT_EQ(p.GetInt("kit.perf.4.turbo", -1), 0);
  EXPECT_FALSE(p.HasKey("kit.perf.4.tyres"));
}

TEST(WorkshopFigures, FollowTheFittedLevels) {
  const StockCar stock{110, 190, 1600, 180, 1050};
  const CarFigures base = FiguresOf(stock, EffectsOf(UpgradeLevels{}));
  EXPECT_FLOAT_EQ(base.powerHp, 110);
  EXPECT_FLOAT_EQ(base.massKg, 1050);
  EXPECT_FLOAT_EQ(base.topSpeedKmh, 180);
  UpgradeLevels engine{};
  engine[0] = 4;
  const CarFigures e = FiguresOf(stock, EffectsOf(engine));
  EXPECT_NEAR(e.powerHp, 110 * 1.32f, 0.01f);
  EXPECT_GT(e.topSpeedKmh, base.topSpeedKmh);
  EXPECT_LT(e.zeroToHundred, base.zeroToHundred);
  UpgradeLevels light{};
  light[static_cast<int>(Upgrade::Weight)] = 3;
  EXPECT_NEAR(FiguresOf(stock, EffectsOf(light)).massKg, 1050 * 0.85f, 0.01f);
  // Levels beyond the table count as its top.
  UpgradeLevels wild{};
  wild[0] = 99;
  EXPECT_FLOAT_EQ(FiguresOf(stock, EffectsOf(wild)).powerHp, e.powerHp);
}

TEST(WorkshopAlignment, ClampsEachValueAndKeepsTheWheelInItsArch) {
  AlignmentLimits L;  // radius 0.33, 0.06 m of room
  const struct {
    const char* what;
    Alignment in;
    int keep;
    Alignment out;
  } cases[] = {
      {"inside", {-0.02f, -2, 0.01f, 1.05f}, -1, {-0.02f, -2, 0.01f, 1.05f}},
      {"each range", {-1, -40, 9, 3}, -1, {-0.06f, -6, 0.05f, 1.0f}},  // lowest body: no bigger wheel
      {"not numbers", {NAN, INFINITY, NAN, NAN}, -1, {0, 0, 0, 1}},
      // Lowered 6 cm with a 12 % bigger wheel: 0.06 + 0.0396 > 0.06.
      {"lowered keeps, wheel gives way", {-0.06f, 0, 0, 1.12f}, 0, {-0.06f, 0, 0, 1.0f}},
      {"wheel keeps, body comes up", {-0.06f, 0, 0, 1.12f}, 3, {-0.0204f, 0, 0, 1.12f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Alignment a = Clamped(c.in, L, c.keep);
    EXPECT_NEAR(a.rideHeight, c.out.rideHeight, 1e-4f);
    EXPECT_NEAR(a.camber, c.out.camber, 1e-4f);
    EXPECT_NEAR(a.track, c.out.track, 1e-4f);
    EXPECT_NEAR(a.wheelSize, c.out.wheelSize, 1e-4f);
    EXPECT_LE(-a.rideHeight + L.radius * (a.wheelSize - 1), L.archClearance + 1e-5f);
  }
}

TEST(WorkshopAlignment, AStoredSettingOutsideTheLimitsIsClampedAndStoredAgain) {
  World w;
  Prefs(w).SetFloat("kit.align.2.camber", -30);
  Prefs(w).SetFloat("kit.align.2.wheelsize", 1.1f);
  Prefs(w).SetString("kit.align.2.track", "wide");
  const Alignment a = LoadAlignment(w, 2, AlignmentLimits{});
  EXPECT_FLOAT_EQ(a.camber, -6);
  EXPECT_FLOAT_EQ(a.wheelSize, 1.1f);
  EXPECT_FLOAT_EQ(a.track, 0);
  EXPECT_FLOAT_EQ(Prefs(w).GetFloat("kit.align.2.camber", 0), -6);
  EXPECT_FLOAT_EQ(Prefs(w).GetFloat("kit.align.2.track", 9), 0);
}

// The screen shows the setting on the garage car at once: the body goes down, the wheels
// up by as much (so they stay on the floor), out by the track, leaning by the camber.
TEST(WorkshopAlignment, TheGarageCarShowsTheSettingAndSaveStoresIt) {
  World w;
  Entity* root = w.CreateEntity("Car");
  Entity* fr = w.CreateEntity("Wheel_FR", root);
  fr->transform().SetLocalPosition({0.8f, 0.33f, 1.3f});
  Entity* fl = w.CreateEntity("Wheel_FL", root);
  fl->transform().SetLocalPosition({-0.8f, 0.33f, 1.3f});
  fl->transform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
  auto* screen = w.CreateEntity("Screen")->AddComponent<WheelAlignmentScreen>();
  AlignedCar car;
  car.Root = root;
  car.Wheels = {fr, fl};
  screen->Cars = {car};
  w.Frame(0.02f);
  screen->SetRideHeight(-0.04f);
  screen->SetTrack(0.03f);
  screen->SetCamber(-4);
  EXPECT_NEAR(root->transform().localPosition().y, -0.04f, 1e-5f);
  EXPECT_NEAR(fr->transform().localPosition().y, 0.37f, 1e-5f);
  EXPECT_NEAR(fr->transform().position().y, 0.33f, 1e-5f);  // on the floor as before
  EXPECT_NEAR(fr->transform().localPosition().x, 0.83f, 1e-5f);
  EXPECT_NEAR(fl->transform().localPosition().x, -0.83f, 1e-5f);
  // Both wheels lean their tops in, towards the car's middle.
  EXPECT_LT(fr->transform().up().x, -0.05f);
  EXPECT_GT(fl->transform().up().x, 0.05f);
  EXPECT_FALSE(Prefs(w).HasKey("kit.align.0.rideheight"));
  screen->Save();
  EXPECT_FLOAT_EQ(Prefs(w).GetFloat("kit.align.0.rideheight", 0), -0.04f);
  EXPECT_FLOAT_EQ(Prefs(w).GetFloat("kit.align.0.camber", 0), -4);
  // Changes not saved go when the screen is left.
  screen->SetRideHeight(0.05f);
  screen->Discard();
  EXPECT_NEAR(root->transform().localPosition().y, -0.04f, 1e-5f);
}

// ---- repair ------------------------------------------------------------------------------------

struct Garage {
  World w;
  RepairScreen* repair = nullptr;
  Entity* not_money = nullptr;
  Garage() {
    not_money = w.CreateEntity("NotMoney");
    not_money->SetActive(false);
    repair = w.CreateEntity("Repair")->AddComponent<RepairScreen>();
    repair->NotMoney = not_money;
    w.Frame(0.02f);
  }
};

TEST(WorkshopRepair, SellsOnlyWhatTheCarNeedsAndWritesTheDrivingKeys) {
  Garage g;
  PreferenceStore& p = Prefs(g.w);
  p.SetInt("Money", 1000);
  g.repair->SetCarSelected(3);
  // A clean car with fresh oil: nothing to sell.
  g.repair->Wash();
  g.repair->OilService();
  g.repair->FullRepair();
  EXPECT_EQ(Money(g.w), 1000);
  p.SetFloat("3CarIndexDirt", 0.6f);
  p.SetFloat("3CarServicedDistance", 3100000);
  p.SetFloat("3CarTraveledDistance", 5000000);
  g.repair->Wash();
  EXPECT_EQ(Money(g.w), 850);
  EXPECT_FLOAT_EQ(p.GetFloat("3CarIndexDirt", -1), 0);
  EXPECT_FLOAT_EQ(p.GetFloat("3CarServicedDistance", -1), 3100000);
  // Only the oil is left: a full service charges the oil alone.
  g.repair->FullRepair();
  EXPECT_EQ(Money(g.w), 450);
  EXPECT_FLOAT_EQ(p.GetFloat("3CarServicedDistance", -1), 0);
  // The odometer is the car's history, never reset.
  EXPECT_FLOAT_EQ(p.GetFloat("3CarTraveledDistance", -1), 5000000);
  // Both jobs at once cost the full service's price; without the money nothing happens.
  p.SetFloat("3CarIndexDirt", 0.2f);
  p.SetFloat("3CarServicedDistance", 100);
  p.SetInt("Money", 449);
  g.repair->FullRepair();
  EXPECT_EQ(Money(g.w), 449);
  EXPECT_TRUE(g.not_money->activeSelf());
  EXPECT_FLOAT_EQ(p.GetFloat("3CarIndexDirt", -1), 0.2f);
  p.SetInt("Money", 450);
  g.repair->FullRepair();
  EXPECT_EQ(Money(g.w), 0);
  EXPECT_FLOAT_EQ(p.GetFloat("3CarIndexDirt", -1), 0);
  EXPECT_FLOAT_EQ(p.GetFloat("3CarServicedDistance", -1), 0);
  // Another car's keys were never touched.
  EXPECT_FALSE(p.HasKey("4CarIndexDirt"));
}

TEST(WorkshopRepair, ShowsTheConditionAsTheServicePanelDoes) {
  const struct {
    float serviced, oil;
  } oil[] = {{0, 1}, {277777, 1}, {277778, 0.8f}, {3055555, 0.8f}, {3055556, 0.6f}, {4999999, 0.6f},
             {5000000, 0.3f}, {NAN, 1}};
  for (const auto& c : oil) EXPECT_FLOAT_EQ(RepairScreen::OilLevel(c.serviced), c.oil) << c.serviced;
  EXPECT_EQ(RepairScreen::OdometerLabel(1000000), "001 800.0");
  EXPECT_EQ(RepairScreen::OdometerLabel(-5), "000 000.0");
  EXPECT_EQ(RepairScreen::IntervalLabel(300000), "00 540.0");
}

// ---- settings ------------------------------------------------------------------------------------

TEST(WorkshopSettings, StoresTheOptionsKeysAndResetsAStoredValueBeyondItsList) {
  World w;
  std::vector<Entity*> q;
  auto* s = w.CreateEntity("Settings")->AddComponent<SettingsScreen>();
  for (int i = 0; i < 4; ++i) {
    q.push_back(w.CreateEntity("Q" + std::to_string(i)));
    s->QualityIndicators.push_back(q.back());
  }
  Prefs(w).SetInt("GraphicSet", 7);
  w.Frame(0.02f);
  EXPECT_EQ(Prefs(w).GetInt("GraphicSet", -1), 3);  // the engine's own default level
  EXPECT_TRUE(q[3]->activeSelf());
  EXPECT_FALSE(q[0]->activeSelf());
  s->SetBloom(1);
  s->SetQuality(1);
  s->SetUnits(1);
  s->SetCarShadows(0);
  s->SetMusicVolume(2);
  EXPECT_EQ(Prefs(w).GetInt("Bloom", -1), 1);
  EXPECT_EQ(Prefs(w).GetInt("GraphicSet", -1), 1);
  EXPECT_EQ(Prefs(w).GetInt("UnitsIndicator", -1), 1);
  EXPECT_EQ(Prefs(w).GetInt("CarShadowSet", -1), 0);
  EXPECT_FLOAT_EQ(Prefs(w).GetFloat("MusicVolume", -1), 1);
  EXPECT_TRUE(q[1]->activeSelf());
  // Arguments no button sends store nothing.
  s->SetBloom(2);
  s->SetQuality(4);
  s->SetUnits(-1);
  EXPECT_EQ(Prefs(w).GetInt("Bloom", -1), 1);
  EXPECT_EQ(Prefs(w).GetInt("GraphicSet", -1), 1);
  EXPECT_EQ(Prefs(w).GetInt("UnitsIndicator", -1), 1);
}

}  // namespace kc::test
