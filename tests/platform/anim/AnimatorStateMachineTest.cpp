#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimatorStateMachine.h"

#include "platform/core/JsonCodec.h"

namespace kc {
namespace {

std::shared_ptr<AnimatorController> Controller(const char* text) {
  return AnimatorController::FromJson(Json::parse(text), "test", nullptr);
}

// Runs the machine in steps of dt and returns the names of the events fired.
std::vector<std::string> Step(AnimatorStateMachine& m, float seconds, float dt = 0.1f) {
  std::vector<std::string> names;
  int steps = static_cast<int>(seconds / dt + 0.5f);
  for (int i = 0; i < steps; ++i) {
    std::vector<const ClipEvent*> fired;
    m.Advance(dt, fired);
    for (const ClipEvent* e : fired) names.push_back(e->function);
  }
  return names;
}

// The two-state door of the animation drivers: bools "anim1" (open) and "anim2" (closed).
const char* kDoor = R"({
  "parameters": [{"name": "anim1"}, {"name": "anim2"}, {"name": "RearOpen", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": {"length": 1}},
             {"name": "Open", "clip": {"length": 1}},
             {"name": "Close", "clip": {"length": 1}}],
  "transitions": [
    {"from": "Idle", "to": "Open", "conditions": [{"param": "anim1", "is": true}]},
    {"from": "Close", "to": "Open", "conditions": [{"param": "anim1", "is": true}]},
    {"from": "Open", "to": "Close", "conditions": [{"param": "anim2", "is": true}]},
    {"from": "Idle", "to": "Close", "conditions": [{"param": "anim2", "is": true}]},
    {"from": "any", "to": "Open", "conditions": [{"param": "RearOpen"}]}]})";

TEST(AnimatorStateMachine, BoolsSelectTheirState) {
  AnimatorStateMachine m(Controller(kDoor));
  EXPECT_EQ(m.stateName(), "Idle");
  Step(m, 0.5f);
  EXPECT_EQ(m.stateName(), "Idle");

  m.SetBool("anim1", true);
  Step(m, 0.1f);
  EXPECT_EQ(m.stateName(), "Open");
  EXPECT_FLOAT_EQ(m.normalizedTime(), 0);  // entered at its start

  // The drivers write both bools every step: only the true one leads somewhere.
  m.SetBool("anim1", false);
  m.SetBool("anim2", true);
  Step(m, 0.1f);
  EXPECT_TRUE(m.IsInState("Close"));
  Step(m, 1.0f);
  EXPECT_TRUE(m.IsInState("Close"));  // stays: nothing leaves it while anim2 holds
  bool b = true;
  EXPECT_TRUE(m.GetBool("anim1", b));
  EXPECT_FALSE(b);
  EXPECT_FALSE(m.GetBool("nope", b));
  EXPECT_FALSE(m.SetBool("RearOpen", true));  // a trigger is not a bool
}

TEST(AnimatorStateMachine, TriggersAreConsumedAndAnyStateSkipsItself) {
  AnimatorStateMachine m(Controller(kDoor));
  m.SetTrigger("RearOpen");
  Step(m, 0.1f);
  EXPECT_EQ(m.stateName(), "Open");
  EXPECT_EQ(m.transitionCount(), 1);

  // Set again while in Open: the any-state transition does not restart Open, and the
  // trigger stays set until a transition uses it.
  m.SetTrigger("RearOpen");
  Step(m, 0.5f);
  EXPECT_EQ(m.transitionCount(), 1);
  EXPECT_NEAR(m.normalizedTime(), 0.5f, 1e-5f);

  m.SetBool("anim2", true);
  Step(m, 0.1f);
  EXPECT_EQ(m.stateName(), "Close");
  Step(m, 0.1f);  // the pending trigger now leads back to Open, once
  EXPECT_EQ(m.stateName(), "Open");
  m.SetBool("anim2", false);
  Step(m, 0.5f);
  EXPECT_EQ(m.transitionCount(), 3);

  // A reset trigger never fires.
  m.SetBool("anim2", true);
  Step(m, 0.1f);
  m.SetBool("anim2", false);
  m.SetTrigger("RearOpen");
  m.ResetTrigger("RearOpen");
  Step(m, 0.5f);
  EXPECT_EQ(m.stateName(), "Close");
}

TEST(AnimatorStateMachine, ExitTimeWaitsForTheState) {
  AnimatorStateMachine m(Controller(R"({
    "parameters": [{"name": "go"}],
    "states": [{"name": "Intro", "clip": {"length": 2}}, {"name": "Loop", "clip": {"length": 1, "loop": true}},
               {"name": "End", "clip": {"length": 1}}],
    "transitions": [{"from": "Intro", "to": "Loop", "exitTime": 0.75},
                    {"from": "Loop", "to": "End", "exitTime": 0.5, "conditions": [{"param": "go", "is": true}]}]})"));
  const float dt = 0.125f;  // exact in binary, so the boundaries are hit exactly
  Step(m, 1.375f, dt);
  EXPECT_EQ(m.stateName(), "Intro");  // normalised 0.6875
  Step(m, dt, dt);
  EXPECT_EQ(m.stateName(), "Loop");  // at 0.75
  EXPECT_FLOAT_EQ(m.stateTime(), 0);

  // In a looping state an exit time below 1 is checked once per loop, when it is passed.
  Step(m, 0.75f, dt);  // the 0.5 of the first loop is behind us
  m.SetBool("go", true);
  Step(m, 0.625f, dt);  // 1.375: not yet at 1.5
  EXPECT_EQ(m.stateName(), "Loop");
  Step(m, dt, dt);
  EXPECT_EQ(m.stateName(), "End");
}

TEST(AnimatorStateMachine, EventsFireOncePerPassAtTheirTime) {
  AnimatorStateMachine m(Controller(R"({
    "states": [{"name": "Spin", "clip": {"length": 1, "loop": true,
                 "events": [{"time": 0, "function": "Start"}, {"time": 0.25, "function": "Quarter"}]}},
               {"name": "Once", "clip": {"length": 1,
                 "events": [{"time": 0.45, "function": "Half"}, {"time": 1, "function": "End"}]}}]})"));
  // Entering the state fires its time-0 event; then one of each per loop.
  EXPECT_EQ(Step(m, 0.2f), (std::vector<std::string>{"Start"}));
  EXPECT_EQ(Step(m, 0.1f), (std::vector<std::string>{"Quarter"}));
  EXPECT_EQ(Step(m, 0.6f), std::vector<std::string>{});
  EXPECT_EQ(Step(m, 0.4f), (std::vector<std::string>{"Start", "Quarter"}));
  // A long step over several loops reports every pass in order.
  std::vector<const ClipEvent*> fired;
  m.Advance(2.0f, fired);
  std::vector<std::string> names;
  for (auto* e : fired) names.push_back(e->function);
  EXPECT_EQ(names, (std::vector<std::string>{"Start", "Quarter", "Start", "Quarter"}));

  m.Play("Once");
  EXPECT_EQ(Step(m, 0.4f), std::vector<std::string>{});
  EXPECT_EQ(Step(m, 0.1f), (std::vector<std::string>{"Half"}));
  EXPECT_EQ(Step(m, 0.6f), (std::vector<std::string>{"End"}));
  EXPECT_EQ(Step(m, 2.0f), std::vector<std::string>{});  // a non-looping clip passes once
  EXPECT_GT(m.normalizedTime(), 1.0f);
  EXPECT_FLOAT_EQ(m.ClipTime(), 1.0f);  // holds its last pose

  // Playing at normalised time 1 (skipping to the end) still sends the end's event.
  m.Play("Once", 1.0f);
  EXPECT_EQ(Step(m, 0.1f), (std::vector<std::string>{"End"}));
}

TEST(AnimatorStateMachine, ZeroTimeFreezesStateEventsAndExitTimes) {
  AnimatorStateMachine m(Controller(R"({
    "states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 0.5, "function": "Mid"}]}}, {"name": "B"}],
    "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})"));
  Step(m, 0.4f);
  std::vector<const ClipEvent*> fired;
  for (int i = 0; i < 100; ++i) m.Advance(0.0f, fired);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(m.stateName(), "A");
  EXPECT_NEAR(m.normalizedTime(), 0.4f, 1e-5f);
  EXPECT_EQ(Step(m, 0.7f), (std::vector<std::string>{"Mid"}));
  EXPECT_EQ(m.stateName(), "B");
}

TEST(AnimatorStateMachine, PlayJumpsToAStateAtANormalisedTime) {
  AnimatorStateMachine m(Controller(R"({
    "states": [{"name": "A", "clip": {"length": 4}}, {"name": "B", "clip": {"length": 2}, "speed": 2}]})"));
  EXPECT_FALSE(m.Play("Nowhere"));
  EXPECT_EQ(m.stateName(), "A");
  EXPECT_TRUE(m.Play("B", 0.5f));
  EXPECT_FLOAT_EQ(m.ClipTime(), 1.0f);
  Step(m, 0.25f, 0.25f);  // the state's speed doubles its time
  EXPECT_FLOAT_EQ(m.ClipTime(), 1.5f);
  EXPECT_FLOAT_EQ(m.normalizedTime(), 0.75f);
  m.Play("A", 0.55f);
  EXPECT_FLOAT_EQ(m.ClipTime(), 2.2f);
}

TEST(AnimatorStateMachine, NumberConditionsAndReset) {
  AnimatorStateMachine m(Controller(R"({
    "parameters": [{"name": "speed", "type": "float"}, {"name": "gear", "type": "int", "default": 1}],
    "states": [{"name": "Idle"}, {"name": "Fast"}, {"name": "Reverse"}],
    "transitions": [{"from": "Idle", "to": "Fast", "conditions": [{"param": "speed", "greater": 10}, {"param": "gear", "notEqual": -1}]},
                    {"from": "any", "to": "Reverse", "conditions": [{"param": "gear", "equals": -1}]},
                    {"from": "Fast", "to": "Idle", "conditions": [{"param": "speed", "less": 1}]}]})"));
  m.SetFloat("speed", 10);
  Step(m, 0.1f);
  EXPECT_EQ(m.stateName(), "Idle");  // greater, not equal
  m.SetFloat("speed", 10.5f);
  Step(m, 0.1f);
  EXPECT_EQ(m.stateName(), "Fast");
  m.SetInteger("gear", -1);
  Step(m, 0.1f);
  EXPECT_EQ(m.stateName(), "Reverse");
  int gear = 0;
  EXPECT_TRUE(m.GetInteger("gear", gear));
  EXPECT_EQ(gear, -1);

  m.Reset();
  EXPECT_EQ(m.stateName(), "Idle");
  EXPECT_TRUE(m.GetInteger("gear", gear));
  EXPECT_EQ(gear, 1);
  float speed = 1;
  EXPECT_TRUE(m.GetFloat("speed", speed));
  EXPECT_EQ(speed, 0);
}

TEST(AnimatorStateMachine, NoControllerIsHarmless) {
  AnimatorStateMachine m;
  std::vector<const ClipEvent*> fired;
  m.Advance(1.0f, fired);
  EXPECT_EQ(m.stateName(), "");
  EXPECT_FALSE(m.SetBool("x", true));
  EXPECT_FALSE(m.Play("A"));
  EXPECT_EQ(m.normalizedTime(), 0);
}

}  // namespace
}  // namespace kc
