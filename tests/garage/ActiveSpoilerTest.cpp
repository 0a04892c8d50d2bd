#include <gtest/gtest.h>

#include "garage/ActiveSpoiler.h"
#include "props/AnimTestKit.h"

namespace kc {
namespace {

std::shared_ptr<AnimatorController> SpoilerController() {
  return test::ControllerFromJson(Json::parse(R"({
    "parameters": [{"name": "RearOpen", "type": "trigger"}, {"name": "RearClose", "type": "trigger"}],
    "defaultState": "Down",
    "states": [{"name": "Down"}, {"name": "Up"}],
    "transitions": [
      {"from": "Down", "to": "Up", "conditions": [{"param": "RearOpen"}]},
      {"from": "Up", "to": "Down", "conditions": [{"param": "RearClose"}]}]})"));
}

struct Rig {
  World w;
  Entity* car = w.CreateEntity("Spoiler");
  Animator* animator = test::AddAnimator(car, SpoilerController());
  ActiveSpoiler* spoiler = car->AddComponent<ActiveSpoiler>();
};

TEST(ActiveSpoiler, RaisesAndLowers) {
  Rig r;
  r.w.Frame(0.02f);
  ASSERT_TRUE(r.w.CallOperation(*r.spoiler, "Active"));
  r.w.Frame(0.02f);
  EXPECT_TRUE(r.animator->IsInState("Up"));
  ASSERT_TRUE(r.w.CallOperation(*r.spoiler, "Deactive"));
  r.w.Frame(0.02f);
  EXPECT_TRUE(r.animator->IsInState("Down"));
}

// Each call withdraws the other trigger, so a quick brake-release-brake leaves it up and
// does not bounce it down again afterwards.
TEST(ActiveSpoiler, TheLastCallWins) {
  Rig r;
  r.w.Frame(0.02f);
  r.spoiler->Deactive();
  r.spoiler->Active();
  test::Frames(r.w, 5);
  EXPECT_TRUE(r.animator->IsInState("Up"));
  EXPECT_EQ(r.animator->machine().transitionCount(), 1);

  r.spoiler->Active();
  r.spoiler->Deactive();
  test::Frames(r.w, 5);
  EXPECT_TRUE(r.animator->IsInState("Down"));
  EXPECT_EQ(r.animator->machine().transitionCount(), 2);
}

// The brakes may call before the spoiler's first frame; without an animator nothing happens.
TEST(ActiveSpoiler, CallsBeforeStartAndWithoutAnimator) {
  Rig r;
  r.spoiler->Active();
  r.w.Frame(0.02f);
  EXPECT_TRUE(r.animator->IsInState("Up"));

  World w;
  auto* bare = w.CreateEntity("Bare")->AddComponent<ActiveSpoiler>();
  w.Frame(0.02f);
  bare->Active();
  bare->Deactive();
}

}  // namespace
}  // namespace kc
