#include <gtest/gtest.h>

#include "props/AnimTestKit.h"
#include "props/Wipers.h"

namespace kc {
namespace {

// The wiping state sweeps x from 0 to 1 and back in one looping second; the default state
// parks the wipers at x = -1, so "start pose" and "parked by the controller" differ.
std::shared_ptr<AnimatorController> WiperController() {
  return test::ControllerFromJson(Json::parse(R"({
    "defaultState": "Parked",
    "states": [
      {"name": "Parked", "clip": {"length": 0, "curves": [{"property": "localPosition.x", "keys": [[0, -1]]}]}},
      {"name": "WindshiledAnim_Start", "loop": true, "clip": {"length": 1, "curves": [
        {"property": "localPosition.x", "keys": [[0, 0], [0.5, 1], [1, 0]]}]}}]})"));
}

struct Rig {
  Entity* e;
  Animator* animator;
  Wipers* wipers;
};

Rig MakeRig(World& w) {
  Rig r;
  r.e = w.CreateEntity("Wipers");
  r.animator = test::AddAnimator(r.e, WiperController());
  r.wipers = r.e->AddComponent<Wipers>();
  r.wipers->animator = r.animator;
  return r;
}

float X(const Rig& r) { return r.e->transform().localPosition().x; }

TEST(Wipers, FirstPressWipes) {
  World w;
  Rig r = MakeRig(w);
  r.animator->SetEnabled(false);
  w.Frame(0.02f);
  ASSERT_TRUE(w.CallOperation(*r.wipers, "StartWipers"));
  EXPECT_TRUE(r.wipers->isPlaying);
  EXPECT_TRUE(r.animator->enabled());
  EXPECT_FLOAT_EQ(r.animator->speed, 1);
  EXPECT_TRUE(r.animator->IsInState("WindshiledAnim_Start"));
  test::Frames(w, 10, 0.025f);  // a quarter second into the sweep
  EXPECT_NEAR(X(r), 0.5f, 1e-3);
}

TEST(Wipers, SecondPressParksThemInTheStartPose) {
  World w;
  Rig r = MakeRig(w);
  w.Frame(0.02f);
  r.wipers->StartWipers();
  test::Frames(w, 10, 0.025f);
  ASSERT_GT(X(r), 0.1f);
  r.wipers->StartWipers();
  EXPECT_FALSE(r.wipers->isPlaying);
  EXPECT_FALSE(r.animator->enabled());
  EXPECT_FLOAT_EQ(r.animator->speed, 0);
  EXPECT_NEAR(X(r), 0, 1e-5);
  test::Frames(w, 20);
  EXPECT_NEAR(X(r), 0, 1e-5);  // standing still

  // And a third press wipes again from the start.
  r.wipers->StartWipers();
  EXPECT_TRUE(r.wipers->isPlaying);
  test::Frames(w, 10, 0.025f);
  EXPECT_NEAR(X(r), 0.5f, 1e-3);
}

TEST(Wipers, WithoutAnimatorOnlyTheFlagToggles) {
  World w;
  auto* wipers = w.CreateEntity("W")->AddComponent<Wipers>();
  EXPECT_EQ(wipers->animationName, "WindshiledAnim_Start");
  wipers->StartWipers();
  EXPECT_TRUE(wipers->isPlaying);
  wipers->StartWipers();
  EXPECT_FALSE(wipers->isPlaying);
}

TEST(Wipers, UnknownStateLogsAndKeepsToggling) {
  World w;
  Rig r = MakeRig(w);
  r.wipers->animationName = "NoSuchState";
  w.Frame(0.02f);
  r.wipers->StartWipers();
  r.wipers->StartWipers();
  EXPECT_FALSE(r.wipers->isPlaying);
  EXPECT_TRUE(w.log().Contains("no state \"NoSuchState\""));
}

}  // namespace
}  // namespace kc
