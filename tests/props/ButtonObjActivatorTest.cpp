/*
 * Checks that one switch drives two kinds of lights: lamps, which are set active or inactive, and
 * pop-up headlights, which are moved through the anim driver on each entity. MakeLights builds the
 * car for the first three tests. The tests call an operation, run a frame and then read the lamps'
 * active state and the animators' bools.
 */
#include <gtest/gtest.h>

#include <vector>

#include "props/AnimTestKit.h"
#include "props/ButtonObjActivator.h"
#include "props/anim.h"

namespace kc {
namespace {

struct Lights {
  ButtonObjActivator* sw;
  std::vector<Entity*> lamps;
  std::vector<Animator*> popUps;
};

// A car with seven lamps (the fourth slot left empty) and three pop-up headlights, plus
// a fourth pop-up entry whose object has no driver.
Lights MakeLights(World& w) {
  Lights l;
  Entity* car = w.CreateEntity("Car");
  l.sw = car->AddComponent<ButtonObjActivator>();
  // Pointers to the seven separate fields let the loop below fill them by index.
  EntityRef* slots[] = {&l.sw->Object0, &l.sw->Object1, &l.sw->Object2, &l.sw->Object3,
                        &l.sw->Object4, &l.sw->Object5, &l.sw->Object6};
  for (int i = 0; i < 7; ++i) {
    Entity* lamp = w.CreateEntity("Lamp" + std::to_string(i), car);
    lamp->SetActive(false);
    l.lamps.push_back(lamp);
    // Lamp 3 exists but no slot refers to it, so it has to stay off when the others light up.
    if (i != 3) *slots[i] = lamp;
  }
  for (int i = 0; i < 3; ++i) {
    Entity* p = w.CreateEntity("PopUp" + std::to_string(i), car);
    Animator* a = test::AddAnimator(p, test::DriverController(2));
    p->AddComponent<anim>()->animator = a;
    l.sw->PopUpHeadLights.push_back(p);
    l.popUps.push_back(a);
  }
  l.sw->PopUpHeadLights.push_back(w.CreateEntity("NoDriver", car));
  l.sw->PopUpHeadLights.push_back(EntityRef());
  return l;
}

TEST(ButtonObjActivator, LightsOnRaisesEveryPopUpAndLightsOffLowersThem) {
  World w;
  Lights l = MakeLights(w);
  w.Frame(0.02f);

  ASSERT_TRUE(w.CallOperation(*l.sw, "ActiveOb"));
  // The operation only selects a state on each driver; the animator's bools are written at the
  // next physics step, so they are read after a frame.
  w.Frame(0.02f);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(l.lamps[i]->activeSelf(), i != 3) << i;
  for (Animator* a : l.popUps) {
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(a->GetBool("anim1"));
    EXPECT_FALSE(a->GetBool("anim2"));
    EXPECT_TRUE(a->IsInState("S1"));
  }

  ASSERT_TRUE(w.CallOperation(*l.sw, "DeactiveOb"));
  w.Frame(0.02f);
  for (Entity* lamp : l.lamps) EXPECT_FALSE(lamp->activeSelf());
  for (Animator* a : l.popUps) {
    EXPECT_FALSE(a->GetBool("anim1"));
    EXPECT_TRUE(a->GetBool("anim2"));
    EXPECT_TRUE(a->IsInState("S2"));
  }
}

TEST(ButtonObjActivator, PopUpsMoveWithoutTouchingTheLamps) {
  World w;
  Lights l = MakeLights(w);
  w.Frame(0.02f);
  ASSERT_TRUE(w.CallOperation(*l.sw, "Pop_Up"));
  w.Frame(0.02f);
  for (Entity* lamp : l.lamps) EXPECT_FALSE(lamp->activeSelf());
  for (Animator* a : l.popUps) EXPECT_TRUE(a->GetBool("anim1"));
  ASSERT_TRUE(w.CallOperation(*l.sw, "Pop_Down"));
  w.Frame(0.02f);
  for (Animator* a : l.popUps) EXPECT_TRUE(a->GetBool("anim2"));
}

TEST(ButtonObjActivator, EmptyAndDestroyedReferencesAreSkipped) {
  World w;
  Lights l = MakeLights(w);
  w.Frame(0.02f);
  w.Destroy(l.lamps[0]);
  // The first lamp and the first pop-up go, so the checks on the last ones show that the rest of
  // both lists is still handled.
  w.Destroy(&l.popUps[0]->entity());
  w.Frame(0.02f);
  l.sw->ActiveOb();
  w.Frame(0.02f);
  EXPECT_TRUE(l.lamps[6]->activeSelf());
  EXPECT_TRUE(l.popUps.back()->GetBool("anim1"));

  World w2;
  auto* sw = w2.CreateEntity("Bare")->AddComponent<ButtonObjActivator>();
  sw->ActiveOb();
  sw->DeactiveOb();
}

}  // namespace
}  // namespace kc
