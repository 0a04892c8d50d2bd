// The showroom's toys follow the browsed car: what is switched on is switched off by its
// own button for the next car, and the roof button is there only for convertibles.
#include <gtest/gtest.h>

#include "garage/CarSelector.h"
#include "garage/ShowroomToys.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "support/TestComponent.h"

namespace kc {
namespace {

// Counts the toy's "off" actions, as the car's lights or doors would receive them.
class ToyCounter : public Component {
 public:
  int offs = 0;
  static void Describe(Schema<ToyCounter>& s) { s.Op("Off", &ToyCounter::Off); }
  void Off() { ++offs; }
};
KC_TEST_COMPONENT(ToyCounter);

struct Showroom {
  World w;
  CarSelector* sel = nullptr;
  ShowroomToys* toys = nullptr;
  ToyCounter* counter = nullptr;
  // Each toy: its "on" button (shown while off) and its "off" button (shown while on).
  Entity *lightsOn, *lightsOff, *roofOn, *roofOff;

  Showroom() {
    Entity* main = w.CreateEntity("Garage");
    sel = main->AddComponent<CarSelector>();
    for (int i = 0; i < 3; ++i) {
      Cars c;
      c.name = "Car" + std::to_string(i);
      c.carObj = w.CreateEntity("Model" + std::to_string(i));
      sel->car.push_back(c);
    }
    counter = main->AddComponent<ToyCounter>();
    toys = main->AddComponent<ShowroomToys>();
    toys->Catalogue = sel;
    lightsOn = Pair("Lights", lightsOff);
    roofOn = Pair("Roof", roofOff);
    toys->SwitchOff = {lightsOff->GetComponent<Button>(), roofOff->GetComponent<Button>()};
    toys->RoofButton = roofOn;
    toys->RoofOff = roofOff;
    toys->RoofCars = {1};
  }
  // A toggle pair as the scene builds it: pressing one half hides it and shows the other.
  Entity* Pair(const std::string& name, Entity*& off) {
    Entity* on = w.CreateEntity(name + "On");
    off = w.CreateEntity(name + "Off");
    off->SetActive(false);
    Button* bOn = on->AddComponent<Button>();
    Button* bOff = off->AddComponent<Button>();
    bOn->onClick.AddListener(nullptr, [on, o = off](const Value&) {
      on->SetActive(false);
      o->SetActive(true);
    });
    bOff->onClick.AddListener(nullptr, [this, on, o = off](const Value&) {
      ++counter->offs;
      o->SetActive(false);
      on->SetActive(true);
    });
    return on;
  }
  void Frame() { w.Frame(0.02f); }
};

TEST(ShowroomToys, TheNextCarStartsWithEveryToyOffAndTheRoofOnlyWhereItOpens) {
  Showroom s;
  s.Frame();
  EXPECT_FALSE(s.roofOn->activeSelf());  // car 0 has no roof to open
  EXPECT_FALSE(s.roofOff->activeSelf());
  s.lightsOn->GetComponent<Button>()->Press();
  ASSERT_TRUE(s.lightsOff->activeSelf());

  s.sel->Next();  // the convertible
  s.Frame();
  EXPECT_EQ(s.counter->offs, 1);  // the lights were switched off by their own button
  EXPECT_TRUE(s.lightsOn->activeSelf());
  EXPECT_FALSE(s.lightsOff->activeSelf());
  EXPECT_TRUE(s.roofOn->activeSelf());
  s.roofOn->GetComponent<Button>()->Press();
  ASSERT_TRUE(s.roofOff->activeSelf());

  s.Frame();  // the same car: nothing is undone
  EXPECT_EQ(s.counter->offs, 1);
  EXPECT_TRUE(s.roofOff->activeSelf());

  s.sel->Next();  // a car without a roof to open: the open roof is closed, then hidden
  s.Frame();
  EXPECT_EQ(s.counter->offs, 2);
  EXPECT_FALSE(s.roofOn->activeSelf());
  EXPECT_FALSE(s.roofOff->activeSelf());
}

}  // namespace
}  // namespace kc

namespace kc {
namespace {

TEST(ShowroomToys, LeavingTheShowroomSwitchesEveryToyOff) {
  Showroom s;
  s.Frame();
  s.sel->SetCarFromList(1);  // the convertible
  s.Frame();
  s.lightsOn->GetComponent<Button>()->Press();
  s.roofOn->GetComponent<Button>()->Press();
  s.toys->AllOff();
  EXPECT_EQ(s.counter->offs, 2);
  EXPECT_TRUE(s.lightsOn->activeSelf());
  EXPECT_TRUE(s.roofOn->activeSelf());  // the convertible keeps its roof button
  s.toys->AllOff();  // nothing on: nothing to do
  EXPECT_EQ(s.counter->offs, 2);
}

}  // namespace
}  // namespace kc
