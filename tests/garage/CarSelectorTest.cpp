// The car catalogue in a small garage built in code: browsing, buying, selecting, going
// back, the list tabs and the hand-off of the browsed car to the other screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/ChangeColor.h"
#include "garage/CarSelector.h"
#include "garage/GarageNotice.h"
#include "garage/SaveKeys.h"
#include "garage/TuningController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/kit/DecalPainterScreen.h"
#include "platform/kit/PerformanceUpgradeScreen.h"
#include "platform/kit/WheelAlignmentScreen.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "garage/PaintShopScreen.h"
#include "support/EntityChecks.h"
#include "support/TestComponent.h"

namespace kc {
namespace {

// Stands in for the paint shop: the catalogue reaches it only through its interface.
class CatalogueTestPaintShop : public Component, public PaintShopScreen {
 public:
  // The value -1 is no catalogue index, so a test can tell a shop that was never told a car from
  // one that was told car 0. The call counter also shows repeated hand-offs of the same car.
  int CarSelected = -1;
  int calls = 0;
  static void Describe(Schema<CatalogueTestPaintShop>& s) {
    s.Field("CarSelected", &CatalogueTestPaintShop::CarSelected);
    s.Op("SetCarSelected", &CatalogueTestPaintShop::SetCarSelected);
  }
  void SetCarSelected(int car) override {
    CarSelected = car;
    ++calls;
  }
};
KC_TEST_COMPONENT(CatalogueTestPaintShop);

// The dearest car costs exactly the 50000 a new player starts with. Several tests compute their
// balances from this table, so a changed price shifts what they can afford.
constexpr int kPrices[] = {10000, 20000, 30000, 40000, 50000};

// A complete catalogue scene with its widgets, sounds and the five screens that learn the browsed
// car. The constructor only builds and wires; nothing has started until Begin runs the first
// frame, so a test can still change the store or the selector's settings before that.
struct Garage {
  World w;
  Entity* main = w.CreateEntity("Garage");
  CarSelector* sel = nullptr;
  AudioSource* audio = nullptr;
  TuningController* body = nullptr;
  Text* locked = nullptr;
  Text* name = nullptr;
  Text* price = nullptr;
  Text* money = nullptr;
  Entity* buy = nullptr;
  Entity* select = nullptr;
  Entity* notMoney = nullptr;
  Slider* torque = nullptr;
  Slider* hp = nullptr;
  Slider* brake = nullptr;
  WheelAlignmentScreen* details = nullptr;
  PerformanceUpgradeScreen* performance = nullptr;
  DecalPainterScreen* decals = nullptr;
  CatalogueTestPaintShop* paint = nullptr;
  std::vector<Entity*> models;
  std::vector<Entity*> menus;
  // The clips are all silent and are told apart by their address alone, so each needs its own
  // object. A second of length keeps a clip playing while a test checks it.
  std::shared_ptr<AudioClip> click = AudioClip::Silent(1.0f);
  std::shared_ptr<AudioClip> kaching = AudioClip::Silent(1.0f);
  std::shared_ptr<AudioClip> sorry = AudioClip::Silent(1.0f);

  // Car i gets torque 100 * (i + 1) and power 50 * (i + 1), so neighbours differ and the bars have
  // somewhere to move; the brakes are 500 for each. Counts of 0 and 1 serve the tests of the
  // smallest catalogues.
  explicit Garage(int cars = 5) {
    audio = main->AddComponent<AudioSource>();
    audio->playOnAwake = false;
    sel = main->AddComponent<CarSelector>();
    body = main->AddComponent<TuningController>();
    for (int i = 0; i < cars; ++i) {
      Entity* model = w.CreateEntity("Car" + std::to_string(i));
      models.push_back(model);
      Cars entry;
      entry.name = "Car " + std::to_string(i);
      entry.carObj = model;
      entry.price = kPrices[i % 5];
      entry.Torque = 100.0f * static_cast<float>(i + 1);
      entry.HorsePower = 50.0f * static_cast<float>(i + 1);
      entry.BrakeTorque = 500;
      sel->car.push_back(entry);
    }
    locked = Widget<Text>("Locked");
    name = Widget<Text>("CarName");
    price = Widget<Text>("CarPrice");
    money = Widget<Text>("Money");
    buy = w.CreateEntity("Buy");
    select = w.CreateEntity("Select");
    notMoney = w.CreateEntity("NotMoney");
    notMoney->SetActive(false);
    torque = Bar("Torque");
    hp = Bar("Hp");
    brake = Bar("Brake");
    details = Widget<WheelAlignmentScreen>("Details");
    performance = Widget<PerformanceUpgradeScreen>("Performance");
    decals = Widget<DecalPainterScreen>("Decals");
    paint = Widget<CatalogueTestPaintShop>("PaintShop");
    // The screens start at -1 so that a hand-off of car 0 can be told from no hand-off at all.
    for (auto* s :
         std::initializer_list<int*>{&details->CarSelected, &performance->CarSelected, &decals->CarSelected})
      *s = -1;
    body->TuningCarSelected = -1;

    sel->Locked = locked;
    sel->CarName = name;
    sel->CarPrice = price;
    sel->MoneyText = money;
    sel->Buy = buy;
    sel->Select = select;
    sel->NotMoney = notMoney;
    sel->CarTorqueUI = torque;
    sel->CarHpUI = hp;
    sel->CarBrakeUI = brake;
    sel->ButtonSound = click;
    sel->BuySound = kaching;
    sel->NotMoneySound = sorry;
    sel->DetailsScript = details;
    sel->PerformanceScript = performance;
    sel->DecalsSystemScript = decals;
    sel->ColorScript = paint;
    sel->BodyScript = body;
    // The order of this array is the tab numbering the tests expect: SwitchCarList(5), for
    // example, must show the sport list. It needs kListCount entries, as the loop below reads that
    // many.
    EntityRef* lists[] = {&sel->ALLMenu,     &sel->SedanMenu, &sel->CoupeMenu,     &sel->CabrioMenu,
                          &sel->CombiMenu,   &sel->SportMenu, &sel->HatchbackMenu, &sel->SuvMenu,
                          &sel->ClassicMenu, &sel->JapanMenu, &sel->USAMenu};
    for (int i = 0; i < CarSelector::kListCount; ++i) {
      menus.push_back(w.CreateEntity("List" + std::to_string(i)));
      *lists[i] = menus.back();
    }
  }

  template <class T>
  T* Widget(const std::string& entityName) {
    return w.CreateEntity(entityName)->AddComponent<T>();
  }
  Slider* Bar(const std::string& entityName) {
    Slider* s = Widget<Slider>(entityName);
    // The range lies above the largest stat in this scene, 500, so the bars' limits do not
    // interfere with the expected values.
    s->maxValue = 1000;
    return s;
  }

  PreferenceStore& prefs() { return Prefs(w); }
  // The first frame starts the components, and that is when the catalogue reads the store; values
  // meant to be found at the start must be written before this call.
  void Begin() { w.Frame(0.02f); }
  // Runs whole frames until the time is used up. The small tolerance stops rounding from adding a
  // frame: 0.2 s at the default step gives four frames, not five.
  void Seconds(float s, float dt = 0.05f) {
    for (float t = 0; t < s - 1e-4f; t += dt) w.Frame(dt);
  }
  // Index of the only car model shown, or -1 when none or several are.
  int ShownModel() const { return test::OnlyActiveIndex(models); }
  // The source keeps its clip after starting it, so this names the last sound. A test that expects
  // silence, or the same sound again, clears the clip first.
  const AudioClip* LastSound() const { return audio->clip.get(); }
};

TEST(CarSelector, AnEmptyStoreShowsTheStartMoneyAndEveryCarLockedWithItsPrice) {
  Garage g;
  g.Begin();
  EXPECT_EQ(g.sel->TotalCar, 5);
  EXPECT_EQ(g.sel->CarSelected, 0);
  EXPECT_EQ(g.money->text, "50000 $");
  EXPECT_EQ(g.sel->Money, 50000);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g.ShownModel(), i);
    EXPECT_EQ(g.locked->text, "Locked");
    EXPECT_EQ(g.price->text, std::to_string(kPrices[i]) + " $");
    EXPECT_EQ(g.name->text, "Car " + std::to_string(i));
    EXPECT_TRUE(g.buy->activeSelf());
    EXPECT_FALSE(g.select->activeSelf());
    // The step comes after the checks, so car 0 is seen as the start left it and the fifth step
    // only wraps round to it.
    g.sel->Next();
  }
  // The start money is a default for reading: showing it and browsing must not write it to the
  // store.
  EXPECT_FALSE(g.prefs().HasKey("Money"));
}

// A damaged save's balance below zero is read, and stored back, as 0; the balance is
// never shown negative nor spent below it.
TEST(CarSelector, AStoredBalanceBelowZeroIsReadAsZero) {
  // The smallest int is included as well as -1, since a balance that far down would overflow if a
  // price were subtracted from it.
  for (int stored : {-1, INT32_MIN}) {
    SCOPED_TRACE(stored);
    Garage g;
    g.prefs().SetInt("Money", stored);
    g.Begin();
    EXPECT_EQ(g.money->text, "0 $");
    EXPECT_EQ(g.prefs().GetInt("Money"), 0);
    // With the balance read as 0 even the cheapest car, at 10000, is out of reach.
    g.sel->BuyFunc();
    EXPECT_TRUE(g.notMoney->activeSelf());
    EXPECT_EQ(g.prefs().GetInt("0CarUnlocked"), 0);
  }
}

TEST(CarSelector, StartShowsTheStoredSelectionAndOnlyFlagsOfOneAsBought) {
  Garage g;
  g.prefs().SetInt("CarSelected", 2);
  // The key of a purchase flag is the car's index followed by CarUnlocked, so this marks car 2 as
  // bought.
  g.prefs().SetInt("2CarUnlocked", 1);
  g.prefs().SetInt("1CarUnlocked", 2);  // any value but 1 means not bought
  g.prefs().SetInt("Money", 1234);
  g.Begin();
  EXPECT_EQ(g.sel->CarSelected, 2);
  EXPECT_EQ(g.ShownModel(), 2);
  EXPECT_EQ(g.locked->text, "Unlocked");
  EXPECT_EQ(g.price->text, "");
  EXPECT_TRUE(g.select->activeSelf());
  EXPECT_FALSE(g.buy->activeSelf());
  EXPECT_EQ(g.money->text, "1234 $");
  EXPECT_FALSE(g.sel->car[1].Unlocked);
  EXPECT_TRUE(g.sel->car[2].Unlocked);
  // The screens take the index themselves when they start; the catalogue hands nothing on.
  EXPECT_EQ(g.details->CarSelected, -1);
  EXPECT_EQ(g.paint->calls, 0);
  EXPECT_EQ(g.decals->CarSelected, -1);
}

TEST(CarSelector, AStoredCarBeyondTheCatalogueShowsCarZeroAndKeepsTheStore) {
  // The index 5 is the first one past the last car, the exact edge of the check; 99 lies well
  // beyond it.
  for (int stored : {5, 99}) {
    SCOPED_TRACE(stored);
    Garage g;
    g.prefs().SetInt("CarSelected", stored);
    g.Begin();
    EXPECT_EQ(g.sel->CarSelected, 0);
    EXPECT_EQ(g.ShownModel(), 0);
    EXPECT_EQ(g.name->text, "Car 0");
    EXPECT_EQ(g.prefs().GetInt("CarSelected"), stored);
    EXPECT_TRUE(g.w.log().Contains("CarSelector: the stored car " + std::to_string(stored) +
                                   " is not in the catalogue of 5 cars; showing car 0"));
    // Going back reads the stored car again, which is still out of range, so the fallback to car 0
    // has to work here as well as at the start.
    g.sel->BackFunc();
    EXPECT_EQ(g.sel->CarSelected, 0);
  }
}

TEST(CarSelector, BrowsingWrapsAroundBothWaysAndHandsEveryScreenTheCar) {
  Garage g;
  g.Begin();
  struct Step {
    bool next;
    int expected;
  };
  // Starting from car 0, the steps cross the end both ways: back from 0 to 4 and on to 3, then
  // forward to 4, over the end to 0, and to 1.
  const std::vector<Step> steps = {{false, 4}, {false, 3}, {true, 4}, {true, 0}, {true, 1}};
  for (const Step& s : steps) {
    s.next ? g.sel->Next() : g.sel->Previous();
    SCOPED_TRACE(s.expected);
    EXPECT_EQ(g.sel->CarSelected, s.expected);
    EXPECT_EQ(g.ShownModel(), s.expected);
    EXPECT_EQ(g.LastSound(), g.click.get());
    // No frame runs between the step and these checks: with the default latency the hand-off has
    // to finish inside the browsing call.
    EXPECT_EQ(g.details->CarSelected, s.expected);
    EXPECT_EQ(g.paint->CarSelected, s.expected);
    EXPECT_EQ(g.body->TuningCarSelected, s.expected);
    EXPECT_EQ(g.performance->CarSelected, s.expected);
    EXPECT_EQ(g.decals->CarSelected, s.expected);
  }
  EXPECT_EQ(g.paint->calls, 5);
  EXPECT_FALSE(g.prefs().HasKey("CarSelected"));  // browsing never stores the selection
}

// An index outside the catalogue (set from the console, say) browses back in: forward from
// the first car, back from the last.
TEST(CarSelector, BrowsingFromAnIndexOutsideTheCatalogueComesBackIn) {
  struct Case {
    int from;
    bool next;
    int expected;
  };
  // Plain counting would already bring -1 forward to 0 and 5 back to 4. The other rows would not
  // come out right that way: 7 going forward must give 0, not 8, and -3 going back must give 4.
  const Case cases[] = {{-3, true, 0}, {-1, true, 0}, {7, true, 0}, {-3, false, 4}, {5, false, 4}, {9, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + (c.next ? " next" : " previous"));
    Garage g;
    g.Begin();
    // The index is written directly, after the start, so none of the selector's own checks has
    // seen it before the browsing step.
    g.sel->CarSelected = c.from;
    c.next ? g.sel->Next() : g.sel->Previous();
    EXPECT_EQ(g.sel->CarSelected, c.expected);
    EXPECT_EQ(g.ShownModel(), c.expected);
    EXPECT_EQ(g.paint->CarSelected, c.expected);
  }
}

// A scene may name the paint shop by the garage's main object, whose first component is
// another one: the hand-off still finds the paint shop there.
TEST(CarSelector, ThePaintShopNamedByItsObjectStillLearnsTheCar) {
  Garage g;
  auto* paint = g.main->AddComponent<ChangeColor>();
  g.sel->ColorScript = Ref<Component>(g.audio);
  g.Begin();
  g.sel->Next();
  EXPECT_EQ(paint->CarSelected, 1);
  // Nothing was stored, so going back means car 0; the paint shop must hear of that as well as of
  // the step forward.
  g.sel->BackFunc();
  EXPECT_EQ(paint->CarSelected, 0);
}

TEST(CarSelector, ACatalogueOfOneCarStaysOnItAndAnEmptyOneDoesNothing) {
  Garage one(1);
  one.Begin();
  one.sel->Next();
  EXPECT_EQ(one.sel->CarSelected, 0);
  one.sel->Previous();
  EXPECT_EQ(one.sel->CarSelected, 0);

  // Without cars there is no valid index, not even 0, so each call has to return before it looks
  // at a car or the balance.
  Garage none(0);
  none.Begin();
  none.sel->Next();
  none.sel->Previous();
  none.sel->BuyFunc();
  none.sel->SelectFunc();
  EXPECT_EQ(none.sel->CarSelected, 0);
  EXPECT_EQ(none.money->text, "50000 $");
  EXPECT_FALSE(none.prefs().HasKey("Money"));
}

TEST(CarSelector, ListEntriesPickACarSilentlyAndUnknownCarsAreIgnored) {
  Garage g;
  g.Begin();
  // Clearing the clip makes a sound started by the list entry visible as a clip that is no longer
  // null.
  g.audio->clip = nullptr;
  g.sel->SetCarFromList(3);
  EXPECT_EQ(g.sel->CarSelected, 3);
  EXPECT_EQ(g.ShownModel(), 3);
  EXPECT_EQ(g.decals->CarSelected, 3);
  EXPECT_EQ(g.LastSound(), nullptr);

  // Both sides of the valid range 0 to 4 are tried; a refused index must leave the selection and
  // the shown model alone.
  for (int bad : {5, -1}) {
    g.sel->SetCarFromList(bad);
    EXPECT_EQ(g.sel->CarSelected, 3);
    EXPECT_EQ(g.ShownModel(), 3);
  }
  EXPECT_TRUE(g.w.log().Contains("CarSelector: the car list names car 5, which is not in the catalogue"));
}

TEST(CarSelector, BuyingWithExactlyTheMoneyLeavesZeroAndSelectsTheCar) {
  Garage g;
  // The balance equals the price, 40000, so this is the edge where a purchase is still allowed;
  // the next test has one less.
  g.prefs().SetInt("Money", kPrices[3]);
  g.Begin();
  g.sel->SetCarFromList(3);
  g.sel->BuyFunc();
  // The default of -1 separates a stored 0 from a missing key, which would otherwise also read as
  // 0.
  EXPECT_EQ(g.prefs().GetInt("Money", -1), 0);
  EXPECT_EQ(g.prefs().GetInt("3CarUnlocked"), 1);
  EXPECT_EQ(g.prefs().GetInt("CarSelected", -1), 3);
  EXPECT_TRUE(g.sel->car[3].Unlocked);
  EXPECT_EQ(g.money->text, "0 $");
  EXPECT_EQ(g.locked->text, "Unlocked");
  EXPECT_EQ(g.price->text, "");
  EXPECT_TRUE(g.select->activeSelf());
  EXPECT_FALSE(g.buy->activeSelf());
  EXPECT_FALSE(g.notMoney->activeSelf());
  EXPECT_EQ(g.LastSound(), g.kaching.get());  // replaces the click of the selection
  EXPECT_TRUE(g.audio->isPlaying());
}

TEST(CarSelector, BuyingWithTooLittleMoneyShowsThePanelAndStoresNothing) {
  Garage g;
  // At 39999 the player is short by one, so a comparison that is off by one would let the purchase
  // through.
  g.prefs().SetInt("Money", kPrices[3] - 1);
  g.Begin();
  g.sel->SetCarFromList(3);
  g.sel->BuyFunc();
  EXPECT_TRUE(g.notMoney->activeSelf());
  EXPECT_EQ(g.LastSound(), g.sorry.get());
  EXPECT_EQ(g.prefs().GetInt("Money"), kPrices[3] - 1);
  // The keys must be absent, not merely zero: a refused purchase writes neither the flag nor the
  // selection.
  EXPECT_FALSE(g.prefs().HasKey("3CarUnlocked"));
  EXPECT_FALSE(g.prefs().HasKey("CarSelected"));
  EXPECT_FALSE(g.sel->car[3].Unlocked);
  EXPECT_EQ(g.locked->text, "Locked");
  EXPECT_TRUE(g.buy->activeSelf());

  g.sel->NotMoneyBack();
  EXPECT_EQ(g.LastSound(), g.click.get());
}

TEST(CarSelector, WithoutAutoBuyAPurchaseShowsSelectButKeepsTheStoredCar) {
  Garage g;
  // With this switched off, buying and choosing are separate steps: the purchase takes the money
  // and unlocks car 2, while car 1 stays stored until SelectFunc runs.
  g.sel->AutoBuyCar = false;
  g.prefs().SetInt("CarSelected", 1);
  g.prefs().SetInt("1CarUnlocked", 1);
  g.Begin();
  g.sel->SetCarFromList(2);
  g.sel->BuyFunc();
  EXPECT_EQ(g.prefs().GetInt("2CarUnlocked"), 1);
  EXPECT_EQ(g.prefs().GetInt("CarSelected"), 1);
  EXPECT_EQ(g.prefs().GetInt("Money"), 50000 - kPrices[2]);
  EXPECT_TRUE(g.select->activeSelf());
  EXPECT_FALSE(g.buy->activeSelf());
  EXPECT_EQ(g.sel->CarSelected, 2);

  g.sel->SelectFunc();
  EXPECT_EQ(g.prefs().GetInt("CarSelected"), 2);
  EXPECT_EQ(g.LastSound(), g.click.get());
}

TEST(CarSelector, ABoughtCarIsNeverChargedTwice) {
  Garage g;
  g.Begin();
  g.sel->SetCarFromList(1);
  g.sel->BuyFunc();
  ASSERT_EQ(g.prefs().GetInt("Money"), 50000 - kPrices[1]);
  // The first purchase leaves 30000, which would pay the 20000 again, so only the check for an
  // owned car can stop a second charge.
  g.sel->BuyFunc();
  EXPECT_EQ(g.prefs().GetInt("Money"), 50000 - kPrices[1]);
}

TEST(CarSelector, APurchaseSpendsTheStoredBalanceEvenIfAnotherScreenChangedIt) {
  Garage g;
  g.Begin();
  ASSERT_EQ(g.money->text, "50000 $");
  g.prefs().SetInt("Money", 120000);  // the cheat console added money meanwhile
  g.sel->SetCarFromList(4);
  g.prefs().SetInt("Money", 60000);  // and the tuning screen spent some
  // The balance is read at the moment of buying: 60000 - 50000 leaves 10000. A figure remembered
  // from the start or from the 120000 in between would give a wrong remainder.
  g.sel->BuyFunc();
  EXPECT_EQ(g.prefs().GetInt("Money"), 60000 - kPrices[4]);
  EXPECT_EQ(g.money->text, std::to_string(60000 - kPrices[4]) + " $");
}

TEST(CarSelector, BackReturnsToTheStoredSelectionAndHandsItOn) {
  Garage g;
  g.prefs().SetInt("CarSelected", 1);
  g.prefs().SetInt("1CarUnlocked", 1);
  g.Begin();
  g.sel->Next();
  g.sel->Next();
  ASSERT_EQ(g.decals->CarSelected, 3);
  // Browsing left the same click on the source, so it is cleared to prove that going back plays
  // its own.
  g.audio->clip = nullptr;
  g.sel->BackFunc();
  EXPECT_EQ(g.sel->CarSelected, 1);
  EXPECT_EQ(g.ShownModel(), 1);
  EXPECT_EQ(g.locked->text, "Unlocked");
  EXPECT_EQ(g.LastSound(), g.click.get());
  EXPECT_EQ(g.details->CarSelected, 1);
  EXPECT_EQ(g.paint->CarSelected, 1);
  EXPECT_EQ(g.body->TuningCarSelected, 1);
  EXPECT_EQ(g.performance->CarSelected, 1);
  EXPECT_EQ(g.decals->CarSelected, 1);
}

TEST(CarSelector, EachListTabShowsExactlyItsPanelAndOtherIndicesChangeNothing) {
  Garage g;
  g.Begin();
  for (int tab = 0; tab < CarSelector::kListCount; ++tab) {
    g.sel->SwitchCarList(tab);
    for (int i = 0; i < CarSelector::kListCount; ++i)
      EXPECT_EQ(g.menus[i]->activeSelf(), i == tab) << tab << " " << i;
  }
  // A known tab is opened first, so a refused index can be seen to leave it open; 11 is the first
  // index past the last list.
  g.sel->SwitchCarList(7);
  for (int bad : {11, -1, 1000}) {
    g.sel->SwitchCarList(bad);
    for (int i = 0; i < CarSelector::kListCount; ++i) EXPECT_EQ(g.menus[i]->activeSelf(), i == 7) << bad;
  }
}

TEST(CarSelector, WithLatencyTheScreensLearnTheCarOneAfterAnother) {
  Garage g;
  // A latency above zero spreads the hand-off over time, one step each half second: details at 0.5
  // s, paint at 1.0, body at 1.5, and performance and decals together at 2.0.
  g.sel->LatencyTime = 0.5f;
  g.Begin();
  g.sel->Next();  // car 1
  EXPECT_EQ(g.details->CarSelected, -1);
  struct Moment {
    float at;  // seconds since the browse
    int details, paint, body, performance, decals;
  };
  // Most rows lie 0.05 s before or after a step, so a step that comes early or late by more than a
  // frame is caught.
  const std::vector<Moment> moments = {
      // The body-kit screen took car 0 from the catalogue when it started.
      {0.45f, -1, -1, 0, -1, -1}, {0.55f, 1, -1, 0, -1, -1}, {1.05f, 1, 1, 0, -1, -1},
      {1.55f, 1, 1, 1, -1, -1},   {1.95f, 1, 1, 1, -1, -1},  {2.05f, 1, 1, 1, 1, 1},
  };
  float now = 0;
  for (const Moment& m : moments) {
    // The times in the table count from the browse, so only the difference to the previous row is
    // run: from 0.45 to 0.55 that is two frames.
    g.Seconds(m.at - now);
    now = m.at;
    SCOPED_TRACE(m.at);
    EXPECT_EQ(g.details->CarSelected, m.details);
    EXPECT_EQ(g.paint->CarSelected, m.paint);
    EXPECT_EQ(g.body->TuningCarSelected, m.body);
    EXPECT_EQ(g.performance->CarSelected, m.performance);
    EXPECT_EQ(g.decals->CarSelected, m.decals);
  }
  EXPECT_EQ(g.paint->calls, 1);
}

TEST(CarSelector, FastBrowsingWithLatencyLeavesEveryScreenOnTheLastCar) {
  Garage g;
  g.sel->LatencyTime = 0.5f;
  g.Begin();
  g.sel->Next();
  g.Seconds(0.2f);
  g.sel->Next();
  g.Seconds(0.2f);
  g.sel->Next();  // car 3
  // The browses came at 0, 0.2 and 0.4 s, so now, at 1.0 s, the first step of each of the three
  // runs has passed, the earliest at 0.5 s, after the last browse.
  g.Seconds(0.6f);
  // The first run's later steps already hand on the car browsed by then.
  EXPECT_EQ(g.details->CarSelected, 3);
  g.Seconds(2.0f);
  EXPECT_EQ(g.details->CarSelected, 3);
  EXPECT_EQ(g.paint->CarSelected, 3);
  EXPECT_EQ(g.body->TuningCarSelected, 3);
  EXPECT_EQ(g.performance->CarSelected, 3);
  EXPECT_EQ(g.decals->CarSelected, 3);
  // A later browse does not cancel the runs before it: each of the three tells the paint shop
  // once, and each time it is car 3.
  EXPECT_EQ(g.paint->calls, 3);
}

TEST(CarSelector, StatBarsGlideTowardsTheBrowsedCar) {
  Garage g;
  g.Begin();  // car 0: torque 100, power 50, brakes 500
  // The expected value follows the bar by hand: a frame closes three times its length of the gap.
  // From 0 the first frame gives 100 * 0.06 = 6, and the 0.1 s frame for car 1 then gives 6 + 194
  // * 0.3 = 64.2.
  float expected = 0;
  // The first frame glides too (Update runs in the frame of Start).
  expected += (100 - expected) * 0.02f * 3;
  EXPECT_NEAR(g.torque->value(), expected, 1e-3);
  g.sel->Next();  // car 1: torque 200
  g.w.Frame(0.1f);
  expected += (200 - expected) * 0.3f;
  EXPECT_NEAR(g.torque->value(), expected, 1e-3);
  // A long frame moves all the way, never past the target.
  g.w.Frame(0.34f);
  EXPECT_NEAR(g.torque->value(), 200, 1e-3);
  g.Seconds(3.0f);
  EXPECT_NEAR(g.hp->value(), 100, 0.01);
  EXPECT_NEAR(g.brake->value(), 500, 0.01);
}

}  // namespace
}  // namespace kc

namespace kc {
namespace {

TEST(CarSelector, TheBalanceOnScreenFollowsTheStoreEveryFrame) {
  Garage g;
  g.Begin();
  ASSERT_EQ(g.money->text, "50000 $");
  // The body shop or the money code changes the store while the catalogue is up.
  g.prefs().SetInt("Money", 1234);
  g.w.Frame(0.02f);
  EXPECT_EQ(g.money->text, "1234 $");
  g.prefs().SetInt("Money", -50);  // a damaged save reads as nothing
  g.w.Frame(0.02f);
  EXPECT_EQ(g.money->text, "0 $");
}

// A catalogue whose lists are on screen: two entries per car (the full list and one more).
struct MarkedGarage : Garage {
  // These vectors keep the order in which the widgets are built. Tabs follow the list numbers;
  // backgrounds, marks and prices hold two runs of the five cars, so entry i belongs to car i % 5,
  // which LitCar and the price checks rely on.
  std::vector<Image*> tabs;
  std::vector<Image*> backgrounds;
  std::vector<Entity*> marks;
  std::vector<Text*> prices;
  Text* selectLabel = nullptr;
  Image* selectImage = nullptr;
  GarageNotice* notice = nullptr;
  Text* noticeText = nullptr;
  Entity* noticePanel = nullptr;

  MarkedGarage() {
    for (int i = 0; i < CarSelector::kListCount; ++i) {
      tabs.push_back(Widget<Image>("Tab" + std::to_string(i)));
      sel->ListTabs.push_back(tabs.back());
    }
    for (int copy = 0; copy < 2; ++copy)
      for (int car = 0; car < 5; ++car) {
        CarListEntry e;
        e.car = car;
        backgrounds.push_back(Widget<Image>("Entry"));
        marks.push_back(w.CreateEntity("Mark"));
        prices.push_back(Widget<Text>("Price"));
        e.background = backgrounds.back();
        e.mark = marks.back();
        e.price = prices.back();
        sel->ListEntries.push_back(e);
      }
    selectLabel = Widget<Text>("SelectLabel");
    selectImage = Widget<Image>("SelectImage");
    sel->SelectLabel = selectLabel;
    sel->SelectImage = selectImage;
    // The notice component sits on an object of its own, apart from the panel it hides; hiding the
    // panel therefore does not switch off the component that shows it again.
    Entity* holder = w.CreateEntity("Notice");
    notice = holder->AddComponent<GarageNotice>();
    noticePanel = w.CreateEntity("NoticePanel");
    noticeText = noticePanel->AddComponent<Text>();
    notice->Panel = noticePanel;
    notice->Message = noticeText;
    sel->Notice = notice;
  }
  // Index (0..4) of the car whose entries are lit, -1 when none or another number are.
  int LitCar() const {
    // Returns -2 as soon as entries of two different cars are lit, so a highlight left behind on
    // the previous car cannot pass as a valid index. Along the way each entry's background and
    // mark must agree, or the calling test fails.
    int lit = -1;
    for (size_t i = 0; i < backgrounds.size(); ++i) {
      const bool on = backgrounds[i]->color == sel->LitColor;
      EXPECT_EQ(on, marks[i]->activeSelf()) << i;
      if (!on) continue;
      const int car = static_cast<int>(i % 5);
      if (lit != -1 && lit != car) return -2;
      lit = car;
    }
    return lit;
  }
  int LitTab() const {
    // A second lit tab turns the result into -2, and it stays there however many more are lit; a
    // valid index therefore means a single lit tab.
    int lit = -1;
    for (size_t i = 0; i < tabs.size(); ++i)
      if (tabs[i]->color == sel->ActiveTabColor) lit = lit == -1 ? static_cast<int>(i) : -2;
    return lit;
  }
};

TEST(CarSelector, TheListsShowTheBrowsedCarTheActiveTabAndWhatIsOwned) {
  MarkedGarage g;
  g.prefs().SetInt("2CarUnlocked", 1);
  g.prefs().SetInt("3CarUnlocked", 1);
  g.prefs().SetInt("CarSelected", 3);
  // The panel that is active when the scene starts decides which tab is lit, so this has to happen
  // before Begin.
  for (int i = 0; i < CarSelector::kListCount; ++i) g.menus[i]->SetActive(i == 5);  // the sport list first
  g.Begin();
  EXPECT_EQ(g.LitCar(), 3);
  EXPECT_EQ(g.LitTab(), 5);
  // Cars 2 and 3 are both bought, but 3 is also the stored choice, and SELECTED takes precedence
  // over OWNED. The remaining cars show their price.
  const std::vector<std::string> labels = {"10000 $", "20000 $", "OWNED", "SELECTED", "50000 $"};
  for (size_t i = 0; i < g.prices.size(); ++i) EXPECT_EQ(g.prices[i]->text, labels[i % 5]) << i;
  EXPECT_EQ(g.selectLabel->text, "SELECTED");

  g.sel->Next();
  EXPECT_EQ(g.LitCar(), 4);
  // Car 2 is bought but not the stored choice, so the button offers SELECT, although the highlight
  // in the lists has moved to it.
  g.sel->SetCarFromList(2);
  EXPECT_EQ(g.LitCar(), 2);
  EXPECT_EQ(g.selectLabel->text, "SELECT");
  EXPECT_EQ(g.selectImage->color, g.sel->SelectColor);
  g.sel->SwitchCarList(9);
  EXPECT_EQ(g.LitTab(), 9);
  g.sel->SwitchCarList(42);  // no such list: the tab stays
  EXPECT_EQ(g.LitTab(), 9);

  // Selecting answers on the button, in the lists and in a notice.
  g.sel->SelectFunc();
  EXPECT_EQ(g.selectLabel->text, "SELECTED");
  EXPECT_EQ(g.selectImage->color, g.sel->SelectedColor);
  EXPECT_EQ(g.prices[2]->text, "SELECTED");
  // The car chosen before drops back to OWNED, so the whole list has to be labelled again after a
  // selection, not just the new entry.
  EXPECT_EQ(g.prices[3]->text, "OWNED");
  EXPECT_TRUE(g.noticePanel->activeSelf());
  EXPECT_EQ(g.noticeText->text, "CAR 2 SELECTED FOR THE ROAD");

  // A purchase says so; a failed one shows the money panel, not a notice.
  g.notice->Hide();
  g.sel->SetCarFromList(0);
  g.sel->BuyFunc();
  EXPECT_EQ(g.noticeText->text, "CAR 0 BOUGHT - READY TO DRIVE");
  EXPECT_EQ(g.prices[0]->text, "SELECTED");
  // The panel is hidden first so that a notice wrongly raised by the failed purchase would be seen
  // opening it again.
  g.notice->Hide();
  g.prefs().SetInt("Money", 5);
  g.sel->SetCarFromList(4);
  g.sel->BuyFunc();
  EXPECT_FALSE(g.noticePanel->activeSelf());
  EXPECT_EQ(g.prices[4]->text, "50000 $");
}

TEST(GarageNotice, AMessageStaysForItsRealSecondsAndANewOneStartsAgain) {
  World w;
  Entity* holder = w.CreateEntity("Notice");
  auto* n = holder->AddComponent<GarageNotice>();
  Entity* panel = w.CreateEntity("Panel");
  Text* text = panel->AddComponent<Text>();
  n->Panel = panel;
  n->Message = text;
  n->Seconds = 1;
  w.Frame(0.02f);
  EXPECT_FALSE(panel->activeSelf());  // nothing to say yet
  n->Show("PAINT SAVED");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(text->text, "PAINT SAVED");
  w.time().timeScale = 0;  // real time: a paused game still clears the notice
  // These frames take 0.6 s and the 40 after the second message another 0.8. At 1.4 s the first
  // message's second is long over, so the panel is still up only because the new one restarted the
  // count. The last 15 bring the second message to 1.1 s, past its limit.
  for (int i = 0; i < 30; ++i) w.Frame(0.02f);
  n->Show("AGAIN");
  for (int i = 0; i < 40; ++i) w.Frame(0.02f);
  EXPECT_TRUE(panel->activeSelf());
  for (int i = 0; i < 15; ++i) w.Frame(0.02f);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace kc
