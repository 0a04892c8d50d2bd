/*
 * Checks how animation clips and animator controllers are built from JSON text, and how bad text
 * is refused. The clip tests parse literals through one small helper, then read the resulting
 * tracks and events or sample the tracks at chosen times. The controller test passes in a resolver
 * that records the clip paths it is asked for, so no clip file is needed. Both rejection tests run
 * through tables that pair a bad text with a fragment its std::runtime_error must contain.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/JsonCodec.h"

namespace kc {
namespace {

// Rejections should come from the clip's own rules, so the texts passed here are well-formed JSON
// even when the clip they describe is wrong.
std::shared_ptr<AnimationClip> Clip(const char* text) {
  return AnimationClip::FromJson(Json::parse(text), "test");
}

// The five curves cover the different ways to name a property: a whole vector, an on/off state,
// one axis, a component's number and a component's colour. The last three leave out the path.
TEST(AnimationClip, ParsesTracksEventsAndLength) {
  auto c = Clip(R"({
    "curves": [
      {"path": "Door_L", "property": "localRotation", "keys": [[0, [0, 0, 0]], [2, [0, 90, 0]]]},
      {"path": "Lamp", "property": "active", "keys": [[0, false], [0.5, true]]},
      {"property": "localPosition.y", "keys": [[0.25, 1]]},
      {"property": "Light.intensity", "keys": [[0, 0, 0, 4], [1, 2, 0, 0]]},
      {"property": "Image.color", "keys": [[0, [1, 1, 1, 1]], [1, [1, 0, 0, 0.5]]]}],
    "events": [{"time": 1.5, "function": "Late", "string": "x"}, {"time": 0.5, "function": "Early", "int": 3}]})");
  ASSERT_EQ(c->tracks.size(), 5u);
  EXPECT_EQ(c->tracks[0].property, ClipProperty::Rotation);
  // An axis of -1 means the track drives the whole vector; a suffix picks one component, so ".y"
  // gives 1 below.
  EXPECT_EQ(c->tracks[0].axis, -1);
  EXPECT_EQ(c->tracks[0].path, "Door_L");
  EXPECT_EQ(c->tracks[1].property, ClipProperty::Active);
  EXPECT_TRUE(c->tracks[1].boolean);
  EXPECT_EQ(c->tracks[2].property, ClipProperty::Position);
  EXPECT_EQ(c->tracks[2].axis, 1);
  EXPECT_EQ(c->tracks[3].property, ClipProperty::Field);
  // A name that isn't a built-in property is split at the dot into component and field.
  EXPECT_EQ(c->tracks[3].component, "Light");
  EXPECT_EQ(c->tracks[3].field, "intensity");
  // A key of four numbers holds the time, the value and two tangents. The text names no
  // interpolation, so the tangents alone make the track smooth.
  EXPECT_EQ(c->tracks[3].interpolation, ClipTrack::Interpolation::Smooth);  // tangents given
  // The width is the number of values in each key, four for a colour.
  EXPECT_EQ(c->tracks[4].width, 4);
  // Length defaults to the last key or event; events come sorted.
  EXPECT_FLOAT_EQ(c->length, 2.0f);
  ASSERT_EQ(c->events.size(), 2u);
  // "Early" at 0.5 s is written second in the text, so finding it first shows the sorting.
  EXPECT_EQ(c->events[0].function, "Early");
  // The argument keeps the type it was written with: std::get throws if the variant holds another
  // one.
  EXPECT_EQ(std::get<int>(c->events[0].arg), 3);
  EXPECT_EQ(std::get<std::string>(c->events[1].arg), "x");
  EXPECT_FALSE(c->loop);
  // A given length is used even with no curves or events to derive it from.
  EXPECT_FLOAT_EQ(Clip(R"({"length": 3, "loop": true})")->length, 3.0f);
}

TEST(AnimationClip, EvaluatesLinearStepSmoothAndHoldsEnds) {
  auto c = Clip(R"({"curves": [
    {"property": "localPosition", "keys": [[1, [0, 10, 0]], [3, [4, 20, -2]]]},
    {"property": "active", "keys": [[0, true], [0.5, false], [1, true]]},
    {"property": "localScale.x", "interpolation": "step", "keys": [[0, 1], [1, 2]]},
    {"property": "Light.range", "keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}]})");
  const ClipTrack& pos = c->tracks[0];
  // The first key is at 1 s, so time 0 gives that key's value rather than extending the line
  // backwards.
  EXPECT_FLOAT_EQ(pos.Evaluate(0)[1], 10);  // before the first key
  // Time 2 is halfway between the keys at 1 and 3: x goes 0 to 4 and gives 2, y goes 10 to 20 and
  // gives 15, z goes 0 to -2 and gives -1.
  EXPECT_FLOAT_EQ(pos.Evaluate(2)[0], 2);
  EXPECT_FLOAT_EQ(pos.Evaluate(2)[1], 15);
  EXPECT_FLOAT_EQ(pos.Evaluate(2)[2], -1);
  EXPECT_FLOAT_EQ(pos.Evaluate(9)[0], 4);  // after the last

  const ClipTrack& active = c->tracks[1];
  struct Case {
    float t;
    float want;
  };
  // An on/off track never blends. The old value holds right up to the next key, and the new one
  // applies from exactly that key's time: 0.49 is still on, 0.5 is off.
  for (Case k : {Case{0, 1}, Case{0.49f, 1}, Case{0.5f, 0}, Case{0.99f, 0}, Case{1, 1}, Case{5, 1}})
    EXPECT_EQ(active.Evaluate(k.t)[0], k.want) << "t=" << k.t;

  // With "step" a numeric track behaves the same way: 1 at 0.9 s, with no blend towards 2.
  EXPECT_FLOAT_EQ(c->tracks[2].Evaluate(0.9f)[0], 1);
  EXPECT_FLOAT_EQ(c->tracks[2].Evaluate(1.0f)[0], 2);

  // Flat tangents ease in and out: slow at the ends, the midpoint at half.
  const ClipTrack& smooth = c->tracks[3];
  // A cubic from 0 to 1 with flat tangents is 3t^2 - 2t^3, which gives 0.5 at the middle, 0.028 at
  // 0.1 and 0.972 at 0.9. A straight line would fail the two comparisons.
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f)[0], 0.5f);
  EXPECT_LT(smooth.Evaluate(0.1f)[0], 0.1f);
  EXPECT_GT(smooth.Evaluate(0.9f)[0], 0.9f);
}

// Each text breaks one rule. A new rule in the parser needs a new row here with a distinctive part
// of its message.
TEST(AnimationClip, RejectsBadFilesWithAClearMessage) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"([1, 2])", "a clip is a JSON object"},
      {R"({"curves": [{"keys": [[0, 1]]}]})", "missing \"property\""},
      {R"({"curves": [{"property": "wobble", "keys": [[0, 1]]}]})", "unknown property \"wobble\""},
      {R"({"curves": [{"property": "localPosition.w", "keys": [[0, 1]]}]})", "unknown axis"},
      {R"({"curves": [{"property": "localPosition", "keys": []}]})", "non-empty list"},
      {R"({"curves": [{"property": "localPosition", "keys": [[0, 1]]}]})", "[x, y, z]"},
      {R"({"curves": [{"property": "localScale.x", "keys": [[0, [1, 2]]]}]})", "one number"},
      {R"({"curves": [{"property": "Light.color", "keys": [[0, [1, 2]], [1, 3]]}]})",
       "same number of values"},
      {R"({"curves": [{"property": "active", "keys": [[-1, true]]}]})", "0 or more"},
      {R"({"curves": [{"property": "active", "keys": [[0, "on"]]}]})", "a key value is"},
      {R"({"curves": [{"property": "Light.range", "interpolation": "cubic", "keys": [[0, 1]]}]})",
       "unknown interpolation"},
      {R"({"events": [{"time": 1}]})", "missing \"function\""},
      {R"({"events": [{"time": 1, "function": "F", "int": 1, "float": 2}]})", "at most one argument"},
      {R"({"events": [{"time": 1, "function": "F", "int": 1.5}]})", "whole number"},
      {R"({"length": -1})", "\"length\""},
  };
  for (const Case& k : cases) {
    try {
      Clip(k.json);
      // Reached only when the parser threw nothing. It records a failure without leaving the loop,
      // so the remaining rows still run.
      ADD_FAILURE() << "accepted: " << k.json;
    } catch (const std::runtime_error& e) {
      // Only a fragment is looked for, so the rest of the message may change freely.
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << k.json << " -> " << e.what();
    }
  }
}

// The folder and the whole ".anim.json" ending are removed; a bare name comes back as it is.
TEST(AnimationClip, NameFromPath) {
  EXPECT_EQ(AnimationClip::NameFromPath("animations/door_open.anim.json"), "door_open");
  EXPECT_EQ(AnimationClip::NameFromPath("heli"), "heli");
}

TEST(AnimatorController, ParsesStatesTransitionsAndClipReferences) {
  std::vector<std::string> asked;
  // Every clip it hands out loops and lasts 2 s, so a state's loop flag can be traced either to
  // the clip or to the state's own setting.
  auto resolver = [&](const std::string& path) -> std::shared_ptr<const AnimationClip> {
    asked.push_back(path);
    auto c = std::make_shared<AnimationClip>();
    c->length = 2;
    c->loop = true;
    return c;
  };
  auto ctl = AnimatorController::FromJson(Json::parse(R"({
    "parameters": [{"name": "anim1", "type": "bool", "default": true}, {"name": "Go", "type": "trigger"},
                   {"name": "n", "type": "int", "default": 2.4}],
    "defaultState": "B",
    "states": [{"name": "A", "clip": "@animations/a.anim.json"},
               {"name": "B", "clip": {"length": 1}, "speed": 2, "loop": true},
               {"name": "C", "clip": "@animations/a.anim.json", "loop": false}],
    "transitions": [{"from": "A", "to": "B", "conditions": [{"param": "anim1", "is": false}]},
                    {"from": "any", "to": "C", "conditions": [{"param": "Go"}, {"param": "n", "equals": 2}]},
                    {"from": "B", "to": "A"}]})"),
                                          "t", resolver);
  ASSERT_EQ(ctl->states.size(), 3u);
  // The default state is given by name and stored as an index: "B" is the second state, so 1.
  EXPECT_EQ(ctl->defaultState, 1);
  // The "@" is dropped before the resolver is called. States A and C name the same path and it is
  // asked for twice; B has its clip inline and asks for nothing.
  EXPECT_EQ(asked, (std::vector<std::string>{"animations/a.anim.json", "animations/a.anim.json"}));
  EXPECT_TRUE(ctl->states[0].loop);   // from the clip
  EXPECT_FALSE(ctl->states[2].loop);  // the state overrides
  EXPECT_FLOAT_EQ(ctl->states[1].speed, 2);
  // Defaults are stored as floats whatever the type: true becomes 1, and 2.4 for an int parameter
  // becomes 2.
  EXPECT_FLOAT_EQ(ctl->parameters[0].defaultValue, 1);
  EXPECT_FLOAT_EQ(ctl->parameters[2].defaultValue, 2);
  // Transitions stay in one list in file order, and states refer to them by index. The one from
  // "any" belongs to no single state, so it has a list of its own.
  EXPECT_EQ(ctl->anyStateTransitions, std::vector<int>{1});
  EXPECT_EQ(ctl->states[0].transitions, std::vector<int>{0});
  // For a bool parameter, "is": false turns into the IfNot mode.
  EXPECT_EQ(ctl->transitions[0].conditions[0].mode, AnimatorCondition::Mode::IfNot);
  EXPECT_FALSE(ctl->transitions[0].hasExitTime);
  // No conditions: it waits for the end of the state.
  EXPECT_TRUE(ctl->transitions[2].hasExitTime);
  EXPECT_FLOAT_EQ(ctl->transitions[2].exitTime, 1);
}

TEST(AnimatorController, RejectsBadFilesWithAClearMessage) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Which condition is allowed depends on the parameter's type: a bool needs "is", and a float
  // takes "greater" or "less" but not "equals". A parameter without a type counts as a bool. The
  // last row shows that an error inside an inline clip comes through the controller's parser.
  const Case cases[] = {
      {R"({"states": []})", "\"states\" is a non-empty list"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "listed twice"},
      {R"({"states": [{"name": "A"}], "defaultState": "Z"})", "unknown default state \"Z\""},
      {R"({"states": [{"name": "A", "clip": "anim.json"}]})", "\"@path\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Q"}]})", "unknown state \"Q\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "x"}]}]})",
       "unknown parameter \"x\""},
      {R"({"parameters": [{"name": "b"}], "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "b"}]}]})",
       "needs \"is\""},
      {R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"param": "f", "equals": 1}]}]})",
       "\"greater\" or \"less\""},
      {R"({"parameters": [{"name": "p", "type": "vector"}], "states": [{"name": "A"}]})",
       "unknown parameter type"},
      {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "zzz", "keys": [[0, 1]]}]}}]})",
       "unknown property"},
  };
  for (const Case& k : cases) {
    try {
      // The resolver can be null because no row holds a valid "@" reference.
      AnimatorController::FromJson(Json::parse(k.json), "bad", nullptr);
      ADD_FAILURE() << "accepted: " << k.json;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << k.json << " -> " << e.what();
    }
  }
}

}  // namespace
}  // namespace kc
