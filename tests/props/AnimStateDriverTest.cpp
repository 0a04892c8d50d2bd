#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "props/AnimStateDriver.h"
#include "props/AnimTestKit.h"
#include "props/anim.h"
#include "props/anima3.h"
#include "props/anima5.h"

namespace kc {
namespace {

using test::Frames;

struct DriverCase {
  const char* type;
  int states;
  bool startDisablesAnimator;
};

const std::vector<DriverCase> kDrivers = {
    {"anim", 2, true},   {"Anim2ControllOnline", 2, true}, {"anima3", 3, false}, {"anima4", 4, true},
    {"anima5", 7, true},
};

struct Rig {
  Entity* e;
  Animator* animator;
  AnimStateDriver* driver;
};

Rig MakeRig(World& w, const DriverCase& c) {
  Rig r;
  r.e = w.CreateEntity(c.type);
  r.animator = test::AddAnimator(r.e, test::DriverController(c.states));
  const TypeInfo* t = Types().Find(c.type);
  EXPECT_NE(t, nullptr) << c.type;
  r.driver = dynamic_cast<AnimStateDriver*>(r.e->AddComponent(*t));
  r.driver->animator = r.animator;
  return r;
}

std::vector<bool> Bools(Animator* a, int n) {
  std::vector<bool> out;
  for (int i = 1; i <= n; ++i) out.push_back(a->GetBool("anim" + std::to_string(i)));
  return out;
}

std::vector<bool> OnlyState(int k, int n) {
  std::vector<bool> out(n, false);
  out[k - 1] = true;
  return out;
}

// Every state of every driver, selected by its operation name as buttons and animation
// events do: the animator runs and ends the next physics step with only that bool set.
TEST(AnimStateDriver, EachOperationSelectsExactlyItsState) {
  for (const DriverCase& c : kDrivers) {
    SCOPED_TRACE(c.type);
    World w;
    Rig r = MakeRig(w, c);
    w.Frame(0.02f);
    for (int k = c.states; k >= 1; --k) {  // downwards too: no state depends on the last
      ASSERT_TRUE(w.CallOperation(*r.driver, "Anim" + std::to_string(k)));
      EXPECT_TRUE(r.animator->enabled());
      for (int i = 1; i <= c.states; ++i) EXPECT_EQ(r.driver->Flag(i), i == k);
      w.Frame(0.02f);
      EXPECT_EQ(Bools(r.animator, c.states), OnlyState(k, c.states));
      EXPECT_TRUE(r.animator->IsInState("S" + std::to_string(k)));
      EXPECT_FLOAT_EQ(r.e->transform().localPosition().x, static_cast<float>(k));
    }
    EXPECT_FALSE(w.CallOperation(*r.driver, "Anim" + std::to_string(c.states + 1)));
  }
}

TEST(AnimStateDriver, LastSelectionBeforeTheStepWins) {
  World w;
  Rig r = MakeRig(w, kDrivers[0]);
  w.Frame(0.02f);
  auto* a = dynamic_cast<anim*>(r.driver);
  a->Anim1();
  a->Anim2();
  w.Frame(0.02f);
  EXPECT_EQ(Bools(r.animator, 2), OnlyState(2, 2));

  World w5;
  Rig r5 = MakeRig(w5, kDrivers[4]);
  w5.Frame(0.02f);
  dynamic_cast<anima5*>(r5.driver)->Anim7();
  r5.animator->SetBool("anim3", true);  // set by someone else meanwhile
  w5.Frame(0.02f);
  EXPECT_EQ(Bools(r5.animator, 7), OnlyState(7, 7));
}

// Bools are written at physics steps, not when the operation runs.
TEST(AnimStateDriver, WritesOnlyAtPhysicsSteps) {
  World w;
  Rig r = MakeRig(w, kDrivers[0]);
  w.Frame(0.02f);
  dynamic_cast<anim*>(r.driver)->Anim1();
  EXPECT_FALSE(r.animator->GetBool("anim1"));
  w.Frame(0.01f);  // no step is due yet
  EXPECT_FALSE(r.animator->GetBool("anim1"));
  w.Frame(0.01f);
  EXPECT_TRUE(r.animator->GetBool("anim1"));
}

TEST(AnimStateDriver, StartClearsTheSceneFlagsAsEachDriverDoes) {
  for (const DriverCase& c : kDrivers) {
    SCOPED_TRACE(c.type);
    World w;
    Rig r = MakeRig(w, c);
    for (int i = 1; i <= c.states; ++i) r.driver->Flag(i) = true;
    w.Frame(0.02f);
    EXPECT_EQ(r.animator->enabled(), !c.startDisablesAnimator);
    for (int i = 1; i <= c.states; ++i) {
      // The three-state driver keeps its third flag.
      const bool kept = std::string(c.type) == "anima3" && i == 3;
      EXPECT_EQ(r.driver->Flag(i), kept) << "flag " << i;
    }
  }
}

// With no flag set the driver leaves the animator's bools alone; anima3's kept third flag
// drives its state from the first step.
TEST(AnimStateDriver, NoFlagWritesNothingAndAKeptFlagDrives) {
  World w;
  Rig r = MakeRig(w, kDrivers[0]);
  w.Frame(0.02f);
  r.animator->SetEnabled(true);
  r.animator->SetBool("anim1", true);
  r.animator->SetBool("anim2", true);
  Frames(w, 3);
  EXPECT_EQ(Bools(r.animator, 2), std::vector<bool>({true, true}));

  World w3;
  Rig r3 = MakeRig(w3, kDrivers[2]);
  r3.driver->Flag(3) = true;
  w3.Frame(0.02f);
  EXPECT_EQ(Bools(r3.animator, 3), OnlyState(3, 3));
  EXPECT_TRUE(r3.animator->IsInState("S3"));
}

TEST(AnimStateDriver, AnimationOffStopsTheThreeStateDriver) {
  World w;
  Rig r = MakeRig(w, kDrivers[2]);
  w.Frame(0.02f);
  auto* d = dynamic_cast<anima3*>(r.driver);
  d->Anim2();
  w.Frame(0.02f);
  d->AnimationOff();
  EXPECT_FALSE(r.animator->enabled());
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(d->Flag(i));
  Frames(w, 2);
  EXPECT_FALSE(r.animator->enabled());
}

TEST(AnimStateDriver, WithoutAnAnimatorNothingHappens) {
  for (const DriverCase& c : kDrivers) {
    SCOPED_TRACE(c.type);
    World w;
    Rig r = MakeRig(w, c);
    r.driver->animator = nullptr;
    w.Frame(0.02f);
    ASSERT_TRUE(w.CallOperation(*r.driver, "Anim1"));
    w.Frame(0.02f);
    EXPECT_TRUE(r.driver->Flag(1));
    EXPECT_FALSE(r.animator->GetBool("anim1"));
    // The animator was destroyed: the reference reads as gone.
    r.driver->animator = r.animator;
    w.Destroy(r.animator);
    w.Frame(0.02f);
    ASSERT_TRUE(w.CallOperation(*r.driver, "Anim2"));
    w.Frame(0.02f);
  }
}

}  // namespace
}  // namespace kc
