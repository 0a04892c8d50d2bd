/*
 * Checks a garage menu component that holds lists of objects and switches a whole list with one
 * named operation. The Rig fills these lists with small groups, cars, pop-up lights and flames,
 * mixes in empty or unsuitable entries, and runs one frame so that the menu has started. Tests
 * call operations by name through the world and read the result: active flags straight after the
 * call, animator states after a further frame. Further tests cover buttons run from code and a
 * menu with nothing set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/CarMenuManager.h"
#include "props/AnimTestKit.h"
#include "props/ButtonObjActivator.h"
#include "props/anim.h"
#include "props/anima5.h"

namespace kc {
namespace {

// The list is one longer than n: a group of 2 named Label holds Label0, Label1 and an empty
// reference. The objects are children of parent and start with the given active flag.
std::vector<EntityRef> Group(World& w, Entity* parent, const std::string& name, int n, bool active) {
  std::vector<EntityRef> out;
  for (int i = 0; i < n; ++i) {
    Entity* e = w.CreateEntity(name + std::to_string(i), parent);
    e->SetActive(active);
    out.push_back(e);
  }
  out.push_back(EntityRef());  // an empty slot in every list
  return out;
}

// Plain pointers to things the world owns; they are valid only as long as the Rig that holds them.
struct GarageCar {
  Animator* animator;
  std::vector<Entity*> lamps;
};

struct Rig {
  World w;
  Entity* root = w.CreateEntity("Garage");
  CarMenuManager* menu = root->AddComponent<CarMenuManager>();
  std::vector<GarageCar> cars;
  std::vector<Animator*> popUps;
  std::vector<Animator*> flames;
  std::shared_ptr<Material> brake = std::make_shared<Material>("Standard");

  Rig() {
    menu->Car3DGui = Group(w, root, "Label", 2, false);
    menu->CarCanvas = Group(w, root, "Canvas", 2, false);
    menu->CarCanvas2 = Group(w, root, "CanvasB", 2, false);
    menu->CarSpecsPanel = Group(w, root, "CarData", 2, false);
    menu->CarsServiceButton = Group(w, root, "Service", 2, false);
    // The oil bottles start shown because their list has only a hide operation; the groups above
    // start hidden so that showing them is a visible change.
    menu->OilBottle = Group(w, root, "Oil", 2, true);
    for (int c = 0; c < 2; ++c) {
      Entity* car = w.CreateEntity("Car" + std::to_string(c), root);
      GarageCar gc;
      gc.animator = test::AddAnimator(car, test::DriverController(7));
      car->AddComponent<anima5>()->animator = gc.animator;
      // Only two of the activator's slots, Object0 and Object6, get a lamp; the others stay as
      // they were, and the light operations must cope with that.
      auto* lights = car->AddComponent<ButtonObjActivator>();
      Entity* head = w.CreateEntity("Head", car);
      Entity* tail = w.CreateEntity("Tail", car);
      head->SetActive(false);
      tail->SetActive(false);
      lights->Object0 = head;
      lights->Object6 = tail;
      gc.lamps = {head, tail};
      cars.push_back(gc);
      menu->CarAnim.push_back(car);
    }
    // This entry has neither an animation driver nor lights, so the car operations have to pass
    // over it.
    menu->CarAnim.push_back(w.CreateEntity("NotACar", root));
    for (int i = 0; i < 2; ++i) {
      Entity* p = w.CreateEntity("PopUp" + std::to_string(i), root);
      Animator* a = test::AddAnimator(p, test::DriverController(2));
      p->AddComponent<anim>()->animator = a;
      popUps.push_back(a);
      menu->PopUpHeadLights.push_back(p);
    }
    for (int i = 0; i < 2; ++i) {
      Entity* f = w.CreateEntity("Flame" + std::to_string(i), root);
      flames.push_back(test::AddAnimator(f, test::DriverController(1)));
      menu->CarExhaustFlames.push_back(f);
    }
    menu->CarExhaustFlames.push_back(EntityRef());
    // The glow is set to a bright colour before the first frame; without it the test of the
    // dimming at start could pass on a material that was dark anyway.
    brake->SetColor("_EmissionColor", Color(1, 0.2f, 0, 1));
    menu->BrakeMaterial = brake;
    w.Frame(0.02f);
  }

  // Empty slots are skipped and the order is kept, so a group of 2 gives two flags although its
  // list has three entries.
  std::vector<bool> States(const std::vector<EntityRef>& list) const {
    std::vector<bool> out;
    for (const EntityRef& r : list)
      if (Entity* e = r.get()) out.push_back(e->activeSelf());
    return out;
  }
};

TEST(CarMenuManager, StartDimsTheBrakesAndHidesTheFlames) {
  Rig r;
  Color c = r.brake->GetColor("_EmissionColor");
  EXPECT_EQ(c, Color(0, 0, 0, 0));
  // A flame is switched twice over, the object and its animator, so both are checked after the
  // start and after each operation.
  for (Animator* f : r.flames) {
    EXPECT_FALSE(f->entity().activeSelf());
    EXPECT_FALSE(f->enabled());
  }
  ASSERT_TRUE(r.w.CallOperation(*r.menu, "ShowFlames"));
  for (Animator* f : r.flames) {
    EXPECT_TRUE(f->entity().activeSelf());
    EXPECT_TRUE(f->enabled());
  }
  ASSERT_TRUE(r.w.CallOperation(*r.menu, "HideFlames"));
  for (Animator* f : r.flames) {
    EXPECT_FALSE(f->entity().activeSelf());
    EXPECT_FALSE(f->enabled());
  }
}

// Each show/hide operation switches exactly its own list.
TEST(CarMenuManager, ShowAndHideOperationsSwitchOnlyTheirList) {
  struct Case {
    const char* show;  // null: the list has only a hide operation
    const char* hide;
    std::vector<EntityRef> CarMenuManager::*list;
  };
  const std::vector<Case> cases = {
      {"Active", "Deactive", &CarMenuManager::Car3DGui},
      {"ActiveCanvas", "DeactiveCanvas", &CarMenuManager::CarCanvas},
      {"ActiveCanvas2", "DeactiveCanvas2", &CarMenuManager::CarCanvas2},
      {"ActiveCarSpecsPanel", "DeactiveCarSpecsPanel", &CarMenuManager::CarSpecsPanel},
      {"ActiveCarServiceButton", "DeactiveCarServiceButton", &CarMenuManager::CarsServiceButton},
      {nullptr, "DeactiveOilBottle", &CarMenuManager::OilBottle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hide);
    Rig r;
    std::vector<std::vector<bool>> before;
    // The snapshot follows the order of the case table, so before[i] belongs to cases[i];
    // othersUnchanged relies on that.
    for (const Case& o : cases) before.push_back(r.States(r.menu->*o.list));
    auto othersUnchanged = [&] {
      for (size_t i = 0; i < cases.size(); ++i)
        if (cases[i].list != c.list) {
          EXPECT_EQ(r.States(r.menu->*cases[i].list), before[i]) << cases[i].hide;
        }
    };
    const size_t n = r.States(r.menu->*c.list).size();
    if (c.show) {
      ASSERT_TRUE(r.w.CallOperation(*r.menu, c.show));
      EXPECT_EQ(r.States(r.menu->*c.list), std::vector<bool>(n, true));
      othersUnchanged();
    }
    // The list is fully shown at this point, either by the show operation above or, for the oil
    // bottles, from the start, so hiding has something to change.
    ASSERT_TRUE(r.w.CallOperation(*r.menu, c.hide));
    EXPECT_EQ(r.States(r.menu->*c.list), std::vector<bool>(n, false));
    othersUnchanged();
  }
}

TEST(CarMenuManager, CarAnimOperationsSelectTheStateOnEveryCar) {
  Rig r;
  for (int k = 1; k <= 7; ++k) {
    ASSERT_TRUE(r.w.CallOperation(*r.menu, "CarAnim" + std::to_string(k)));
    r.w.Frame(0.02f);
    for (const GarageCar& c : r.cars) {
      EXPECT_TRUE(c.animator->IsInState("S" + std::to_string(k))) << k;
      // Exactly one flag may be set: after CarAnim3, anim3 is true and the flags left by CarAnim1
      // and CarAnim2 must have been cleared again.
      for (int i = 1; i <= 7; ++i) EXPECT_EQ(c.animator->GetBool("anim" + std::to_string(i)), i == k);
    }
  }
}

TEST(CarMenuManager, LightsAndPopUps) {
  Rig r;
  ASSERT_TRUE(r.w.CallOperation(*r.menu, "CarLightOn"));
  // The lamps are read without a frame in between because their active flags change within the
  // call; the pop-up animators below need a frame.
  for (const GarageCar& c : r.cars)
    for (Entity* lamp : c.lamps) EXPECT_TRUE(lamp->activeSelf());
  ASSERT_TRUE(r.w.CallOperation(*r.menu, "CarLightsOff"));
  for (const GarageCar& c : r.cars)
    for (Entity* lamp : c.lamps) EXPECT_FALSE(lamp->activeSelf());

  ASSERT_TRUE(r.w.CallOperation(*r.menu, "Pop_Up"));
  r.w.Frame(0.02f);
  for (Animator* a : r.popUps) EXPECT_TRUE(a->IsInState("S1"));
  ASSERT_TRUE(r.w.CallOperation(*r.menu, "Pop_Down"));
  r.w.Frame(0.02f);
  for (Animator* a : r.popUps) EXPECT_TRUE(a->IsInState("S2"));
}

// The close buttons' actions run from code even when a button cannot be pressed now.
TEST(CarMenuManager, UseButtonCloseRunsEveryButtonsClickActions) {
  Rig r;
  std::vector<std::string> clicks;
  // The listener copies the name, since the parameter ends with this call, but refers to the
  // shared list so that the order of the clicks across buttons can be read.
  auto makeButton = [&](const std::string& name, bool interactable) {
    Entity* e = r.w.CreateEntity(name, r.root);
    auto* b = e->AddComponent<Button>();
    b->interactable = interactable;
    b->onClick.AddListener(nullptr, [&clicks, name](const Value&) { clicks.push_back(name); });
    return b;
  };
  // The null between the two buttons must not end the loop: B behind it still has to run, although
  // it is not interactable.
  r.menu->CarCanvasClose = {makeButton("A", true), nullptr, makeButton("B", false)};
  r.menu->CarCanvasClose2 = {makeButton("C", true)};
  ASSERT_TRUE(r.w.CallOperation(*r.menu, "UseButtonClose"));
  EXPECT_EQ(clicks, std::vector<std::string>({"A", "B"}));
  ASSERT_TRUE(r.w.CallOperation(*r.menu, "UseButtonClose2"));
  // The list of clicks is not cleared between the calls, so a single C added at the end proves
  // that the second operation ran its own buttons and not the first list again.
  EXPECT_EQ(clicks, std::vector<std::string>({"A", "B", "C"}));
}

TEST(CarMenuManager, NothingSetIsHarmless) {
  World w;
  auto* m = w.CreateEntity("Empty")->AddComponent<CarMenuManager>();
  w.Frame(0.02f);
  for (const OpInfo& op : Types().Find("CarMenuManager")->ops) {
    SCOPED_TRACE(op.name);
    EXPECT_TRUE(w.CallOperation(*m, op.name));
  }
  // One more frame after the calls lets the per-frame work run with nothing set, too.
  w.Frame(0.02f);
}

}  // namespace
}  // namespace kc
