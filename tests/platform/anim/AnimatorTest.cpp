/*
 * Drives the Animator and Animation components inside a real World and checks poses, component
 * fields, event calls and log lines. A test builds a small entity tree with a controller parsed
 * from inline JSON or loaded from an asset file, sets parameters or calls Play, then steps the
 * World with fixed frame times. AnimTestProbe sits on the animated root as both the target of
 * field curves and the receiver of events. A state entered through a transition stands at time 0
 * in that frame, so a test runs one entry frame before it counts clip time; the default state and
 * a clip started by Play advance from their first frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/anim/ClipPropertyWriters.h"
#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "support/TempDir.h"
#include "support/TestComponent.h"

namespace kc {

// Receives animation events and carries fields for clips to animate.
class AnimTestProbe : public Component {
 public:
  float level = 0;
  int count = 0;
  bool lit = false;
  Color tint = Color::White();
  // The frame number lets a test check when an event arrived as well as its order: Hit with 7 on
  // frame 5 is stored as "Hit:7@5".
  std::vector<std::string> calls;  // "Op:arg@frame"

  // The strings here are the names used from JSON: a curve finds a field through
  // "AnimTestProbe.level", and a clip event finds an operation through its "function". Renaming
  // one breaks the clips below without a compile error.
  static void Describe(Schema<AnimTestProbe>& s) {
    s.Field("level", &AnimTestProbe::level);
    s.Field("count", &AnimTestProbe::count);
    s.Field("lit", &AnimTestProbe::lit);
    s.Field("tint", &AnimTestProbe::tint);
    s.Op("Ping", &AnimTestProbe::Ping);
    s.Op("Hit", &AnimTestProbe::Hit);
    s.Op("Say", &AnimTestProbe::Say);
    s.Op("HideSelf", &AnimTestProbe::HideSelf);
  }
  void Ping() { Record("Ping", ""); }
  void Hit(int n) { Record("Hit", std::to_string(n)); }
  void Say(const std::string& s) { Record("Say", s); }
  void HideSelf() {
    // Recorded before the entity goes inactive, so the call itself is on the list and a test can
    // tell it from events that should no longer arrive.
    Record("HideSelf", "");
    entity().SetActive(false);
  }

 private:
  void Record(const std::string& op, const std::string& arg) {
    calls.push_back(op + ":" + arg + "@" + std::to_string(world().time().frameCount));
  }
};
KC_TEST_COMPONENT(AnimTestProbe);

namespace {

std::shared_ptr<AnimatorController> Controller(const char* json) {
  return AnimatorController::FromJson(Json::parse(json), "test", nullptr);
}

// A car whose door opens with "anim1" and closes with "anim2"; a lamp under the door
// lights halfway through the opening.
const char* kDoor = R"({
  "parameters": [{"name": "anim1"}, {"name": "anim2"}, {"name": "Kick", "type": "trigger"}],
  "states": [
    {"name": "Closed", "clip": {"length": 0, "curves": [
       {"path": "Door", "property": "localRotation", "keys": [[0, [0, 0, 0]]]}]}},
    {"name": "Opening", "clip": {"length": 1, "curves": [
       {"path": "Door", "property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, 80, 0]]]},
       {"path": "Door/Lamp", "property": "active", "keys": [[0, false], [0.5, true]]},
       {"property": "AnimTestProbe.level", "keys": [[0, 0], [1, 10]]}],
       "events": [{"time": 0.5, "function": "Hit", "int": 7}, {"time": 1, "function": "Say", "string": "open"}]}},
    {"name": "Closing", "clip": {"length": 1, "curves": [
       {"path": "Door", "property": "localRotation", "keys": [[0, [0, 80, 0]], [1, [0, 0, 0]]]},
       {"path": "Door/Lamp", "property": "active", "keys": [[0, false]]}]}}],
  "transitions": [
    {"from": "Closed", "to": "Opening", "conditions": [{"param": "anim1", "is": true}]},
    {"from": "Opening", "to": "Closing", "conditions": [{"param": "anim2", "is": true}], "exitTime": 1},
    {"from": "Closing", "to": "Opening", "conditions": [{"param": "anim1", "is": true}]},
    {"from": "any", "to": "Closing", "conditions": [{"param": "Kick"}]}]})";

// Plain pointers into the World given to MakeCar, so a Car must not be used after that World is
// gone.
struct Car {
  Entity* root;
  Entity* door;
  Entity* lamp;
  Animator* animator;
  AnimTestProbe* probe;
};

// Builds Car/Door/Lamp with the probe and the animator on the root, since clip paths such as
// "Door/Lamp" start from the animator's entity. The controller is in place before the first frame,
// which lets tests set parameters straight away.
Car MakeCar(World& w, const char* json = kDoor) {
  Car c;
  c.root = w.CreateEntity("Car");
  c.door = w.CreateEntity("Door", c.root);
  c.lamp = w.CreateEntity("Lamp", c.door);
  // Starts off so that the lamp being on can only come from the "active" curve of Opening.
  c.lamp->SetActive(false);
  c.probe = c.root->AddComponent<AnimTestProbe>();
  c.animator = c.root->AddComponent<Animator>();
  c.animator->controller = Controller(json);
  return c;
}

float DoorYaw(const Car& c) { return c.door->transform().localEulerAngles().y; }

// Advances the World by n * dt seconds in n separate frames. The split matters: transitions and
// events are checked against the frame in which they happen.
void Frames(World& w, int n, float dt = 0.1f) {
  for (int i = 0; i < n; ++i) w.Frame(dt);
}

TEST(Animator, BoolsPickStatesAndClipsDriveTheTree) {
  World w;
  Car c = MakeCar(w);
  Frames(w, 3);
  EXPECT_EQ(c.animator->currentStateName(), "Closed");
  EXPECT_NEAR(DoorYaw(c), 0, 1e-3);

  c.animator->SetBool("anim1", true);
  w.Frame(0.1f);  // enters Opening at its start
  // The entry frame adds no clip time, so the three frames that follow stand at exactly three
  // steps, 0.3 s.
  EXPECT_TRUE(c.animator->IsInState("Opening"));
  Frames(w, 3);
  EXPECT_NEAR(DoorYaw(c), 24, 0.01);     // 0.3 s into 80 degrees a second
  EXPECT_NEAR(c.probe->level, 3, 1e-4);  // a component field by schema name
  // An on/off curve holds its last key instead of blending, so at 0.3 s the lamp still has the
  // false of key 0.
  EXPECT_FALSE(c.lamp->activeSelf());
  Frames(w, 2);
  EXPECT_TRUE(c.lamp->activeSelf());  // switched on at 0.5 s

  // anim2 waits for the exit time at the end of the opening.
  c.animator->SetBool("anim1", false);
  // Set at 0.5 s into a clip of 1 s. The condition holds from now on, but the transition also has
  // exitTime 1, so four more frames (0.9 s) must not leave Opening.
  c.animator->SetBool("anim2", true);
  Frames(w, 4);
  EXPECT_TRUE(c.animator->IsInState("Opening"));
  // The first of these frames brings the clip to about 1.0 s and the second to about 1.1 s, so the
  // exit time is passed even if the sum of 0.1 steps falls slightly short of 1.
  Frames(w, 2);
  EXPECT_TRUE(c.animator->IsInState("Closing"));
  // Closing has a single false key at time 0, so the lamp goes off as soon as the state is
  // entered.
  EXPECT_FALSE(c.lamp->activeSelf());
  Frames(w, 12);
  EXPECT_NEAR(DoorYaw(c), 0, 1e-3);  // a finished clip holds its last pose

  c.animator->SetBool("anim2", false);
  c.animator->SetBool("anim1", true);
  w.Frame(0.1f);
  EXPECT_TRUE(c.animator->IsInState("Opening"));
  c.animator->SetTrigger("Kick");  // any state, consumed once
  // The transition for Kick has no exit time, so it interrupts Opening right after it began.
  w.Frame(0.1f);
  EXPECT_TRUE(c.animator->IsInState("Closing"));
}

TEST(Animator, EventsCallOperationsOnTheAnimatedEntityAtTheirFrame) {
  World w;
  Car c = MakeCar(w);
  c.animator->SetBool("anim1", true);
  // 0.125 is exact in binary, so four steps make exactly 0.5 and eight exactly 1. With steps of
  // 0.1 a rounding error could move an event to the next frame and change the expected numbers.
  w.Frame(0.125f);  // frame 1: enters Opening
  Frames(w, 10, 0.125f);
  // 0.5 s into the clip is frame 5; its end (1 s) is frame 9.
  EXPECT_EQ(c.probe->calls, (std::vector<std::string>{"Hit:7@5", "Say:open@9"}));

  // An event nobody answers writes a log line.
  World w2;
  MakeCar(
      w2,
      R"({"states": [{"name": "S", "clip": {"length": 1, "events": [{"time": 0.1, "function": "Nobody"}]}}]})");
  // The event at 0.1 s is passed once, as the clip does not loop, so the three frames give a
  // single log line.
  Frames(w2, 3);
  EXPECT_EQ(w2.log().Count("/Car: animation event \"Nobody\" has no receiver"), 1u);
}

TEST(Animator, TimeScaleZeroFreezesPoseEventsAndTransitions) {
  World w;
  Car c = MakeCar(w);
  c.animator->SetBool("anim1", true);
  Frames(w, 4);  // 0.3 s into Opening
  float yaw = DoorYaw(c);
  // Frames still passes 0.1 s a frame, but scaled time stands still. Fifty frames would be 5 s,
  // enough to pass both events and the end of Opening if any of it leaked through.
  w.time().timeScale = 0;
  Frames(w, 50);
  EXPECT_FLOAT_EQ(DoorYaw(c), yaw);
  EXPECT_TRUE(c.probe->calls.empty());
  EXPECT_NEAR(c.animator->normalizedTime(), 0.3f, 1e-4);

  // An animator on real time keeps going; so does speed, which scales either.
  c.animator->unscaledTime = true;
  c.animator->speed = 2;
  w.Frame(0.1f);
  // One real frame of 0.1 s at speed 2 adds 0.2 to the 0.3 reached before the freeze. That also
  // reaches the Hit event at 0.5, which is the one call counted next.
  EXPECT_NEAR(c.animator->normalizedTime(), 0.5f, 1e-4);
  EXPECT_EQ(c.probe->calls.size(), 1u);
  c.animator->speed = 0;  // holds the pose even on real time
  Frames(w, 5);
  EXPECT_NEAR(c.animator->normalizedTime(), 0.5f, 1e-4);
}

TEST(Animator, DisablingStartsOverUnlessToldToKeepItsState) {
  World w;
  Car c = MakeCar(w);
  c.animator->SetBool("anim1", true);
  Frames(w, 3);
  ASSERT_TRUE(c.animator->IsInState("Opening"));
  float yaw = DoorYaw(c);

  c.animator->SetEnabled(false);
  Frames(w, 5);
  EXPECT_FLOAT_EQ(DoorYaw(c), yaw);  // a disabled animator writes nothing
  c.animator->SetEnabled(true);
  // Checked without running a frame: the return to the default state happens in SetEnabled itself.
  // Parameters go back to their defaults too, so anim1 has to be set again before the next part.
  EXPECT_EQ(c.animator->currentStateName(), "Closed");
  EXPECT_FALSE(c.animator->GetBool("anim1"));

  // The same when its entity is switched off and on (a prop that replays when shown).
  c.animator->SetBool("anim1", true);
  Frames(w, 3);
  c.root->SetActive(false);
  c.root->SetActive(true);
  EXPECT_EQ(c.animator->currentStateName(), "Closed");

  // From here state, time and parameters must survive. The three frames run while the animator is
  // off must not add clip time, which is why t is compared unchanged.
  c.animator->keepStateOnDisable = true;
  c.animator->SetBool("anim1", true);
  Frames(w, 3);
  float t = c.animator->normalizedTime();
  c.animator->SetEnabled(false);
  Frames(w, 3);
  c.animator->SetEnabled(true);
  EXPECT_EQ(c.animator->currentStateName(), "Opening");
  EXPECT_FLOAT_EQ(c.animator->normalizedTime(), t);
  EXPECT_TRUE(c.animator->GetBool("anim1"));
}

TEST(Animator, PlayAppliesThePoseAtOnceAndReportsUnknownNames) {
  World w;
  Car c = MakeCar(w);
  w.Frame(0.1f);
  // The wipers' stop: play the start pose, then switch the animator off at once.
  c.animator->Play("Opening", 0, 0.5f);
  // Half of the 80 degree turn. No frame has run since Play, so Play itself must write the pose;
  // otherwise switching the animator off next would leave the door where it was.
  EXPECT_NEAR(DoorYaw(c), 40, 0.01);
  c.animator->SetEnabled(false);
  Frames(w, 3);
  EXPECT_NEAR(DoorYaw(c), 40, 0.01);

  // Enabling starts over in Closed, and the Play that follows replaces that state at once.
  c.animator->SetEnabled(true);
  c.animator->Play("Closing", 0, 1.0f);  // a skip to the end of a move
  // Yaw 0 is also the pose of Closed, so this alone does not show that the jump worked; the state
  // check after it does.
  EXPECT_NEAR(DoorYaw(c), 0, 1e-3);
  EXPECT_TRUE(c.animator->IsInState("Closing"));

  // An unknown state leaves the current one running and is reported once per name: two Play calls
  // here and eleven SetBool calls below give one line each.
  c.animator->Play("Flying");
  c.animator->Play("Flying");
  c.animator->SetBool("anim9", true);
  for (int i = 0; i < 10; ++i) c.animator->SetBool("anim9", true);  // drivers write every step
  EXPECT_TRUE(c.animator->IsInState("Closing"));
  // A controller built in code shows as "runtime" in the message; one loaded from a file shows its
  // "@" path instead, as the asset test below expects.
  EXPECT_EQ(w.log().Count("Animator on /Car (runtime): no state \"Flying\""), 1u);
  EXPECT_EQ(w.log().Count("Animator on /Car (runtime): no bool parameter \"anim9\""), 1u);
}

TEST(Animator, FieldCurvesOfEveryKindAndBadOnesReportOnce) {
  World w;
  Car c = MakeCar(w, R"({"states": [{"name": "S", "clip": {"length": 1, "curves": [
      {"property": "AnimTestProbe.count", "keys": [[0, 0], [1, 10]]},
      {"property": "AnimTestProbe.lit", "keys": [[0, false], [0.5, true]]},
      {"property": "AnimTestProbe.tint", "keys": [[0, [1, 1, 1, 1]], [1, [0, 0, 1, 0]]]},
      {"path": "Door", "property": "localScale.y", "keys": [[0, 1], [1, 3]]},
      {"path": "Door", "property": "localPosition.x", "keys": [[0, 0], [1, -2]]},
      {"property": "NoSuchType.x", "keys": [[0, 1]]},
      {"property": "AnimTestProbe.nothing", "keys": [[0, 1]]},
      {"path": "Ghost", "property": "active", "keys": [[0, true]]}]}}]})");
  // Three different values, so a curve on localPosition.x that wrote the whole vector would be
  // seen in z: x must become -1 while z stays 7.
  c.door->transform().SetLocalPosition({5, 6, 7});
  Frames(w, 4, 0.125f);  // 0.5 s: the default state runs from the first frame
  // Halfway through the clip each curve is at its middle: count 0 to 10 gives 5, tint red and
  // alpha 1 to 0 give 0.5, scale 1 to 3 gives 2, and x 0 to -2 gives -1.
  EXPECT_EQ(c.probe->count, 5);
  EXPECT_TRUE(c.probe->lit);
  EXPECT_NEAR(c.probe->tint.r, 0.5f, 1e-5);
  EXPECT_NEAR(c.probe->tint.a, 0.5f, 1e-5);
  // One axis animated; the others keep their values.
  EXPECT_NEAR(c.door->transform().localScale().y, 2, 1e-5);
  EXPECT_NEAR(c.door->transform().localScale().x, 1, 1e-5);
  EXPECT_NEAR(c.door->transform().localPosition().x, -1, 1e-5);
  EXPECT_NEAR(c.door->transform().localPosition().z, 7, 1e-5);
  // The three bad curves are met in all four frames but are reported once each, and they do not
  // stop the good curves of the same clip.
  EXPECT_EQ(w.log().Count(
                "/Car: clip \"S\" animates \"NoSuchType.x\", but there is no component type \"NoSuchType\""),
            1u);
  EXPECT_EQ(
      w.log().Count(
          "/Car: clip \"S\" animates \"AnimTestProbe.nothing\", but AnimTestProbe has no field \"nothing\""),
      1u);
  EXPECT_EQ(w.log().Count("/Car: clip \"S\" animates \"Ghost\", which is not there"), 1u);

  // A child that appears later is found then.
  Entity* ghost = w.CreateEntity("Ghost", c.root);
  // Switched off first, so that the "active" curve has something to change. The missing path must
  // be looked up again on later frames even though its log line has already been written.
  ghost->SetActive(false);
  w.Frame(0.1f);
  EXPECT_TRUE(ghost->activeSelf());
}

// What a renderer module does for "material._Color": a writer for the prefix.
TEST(Animator, RegisteredWritersTakePropertiesThatAreNotFields) {
  static std::vector<std::string> writes;  // the registry lives as long as the process
  // Needed when the test runs more than once in one process, because the static vector keeps the
  // entries of the earlier run.
  writes.clear();
  // The writer gets the part after the prefix, so "testmaterial._Color" arrives as "_Color". It
  // returns false and fills why to refuse a property, and that text ends the log line checked
  // below.
  ClipPropertyWriters::Instance().Register(
      "testmaterial",
      [](Entity& e, const std::string& name, const std::array<float, 4>& v, int width, std::string& why) {
        if (name != "_Color") {
          why = "no such property";
          return false;
        }
        // v[1] is the green channel, the one that moves from 0 to 1 in this clip, so it shows the
        // clip time: 0.25 after the first frame and 0.5 after the second.
        writes.push_back(e.name() + " " + name + " " + std::to_string(width) + " " + std::to_string(v[1]));
        return true;
      });
  World w;
  MakeCar(w, R"({"states": [{"name": "S", "clip": {"length": 1, "curves": [
      {"path": "Door", "property": "testmaterial._Color", "keys": [[0, [1, 0, 0, 1]], [1, [1, 1, 0, 1]]]},
      {"path": "Door", "property": "testmaterial._Gloss", "keys": [[0, 1]]}]}}]})");
  Frames(w, 2, 0.25f);
  EXPECT_EQ(writes, (std::vector<std::string>{"Door _Color 4 0.250000", "Door _Color 4 0.500000"}));
  EXPECT_EQ(w.log().Count("/Car: clip \"S\" cannot write \"testmaterial._Gloss\": no such property"), 1u);
}

TEST(Animator, AnEventThatHidesTheEntityStopsTheRest) {
  World w;
  Car c = MakeCar(w, R"({"states": [{"name": "S", "clip": {"length": 1, "events": [
      {"time": 0.1, "function": "HideSelf"}, {"time": 0.15, "function": "Ping"}]}}]})");
  // One frame of 0.3 s passes both events, at 0.1 and 0.15. HideSelf comes first and switches the
  // entity off, so Ping must be dropped although it was due in the same frame.
  w.Frame(0.3f);
  EXPECT_FALSE(c.root->activeSelf());
  ASSERT_EQ(c.probe->calls.size(), 1u);
  // Compares the nine characters up to the colon and leaves the frame number out.
  EXPECT_EQ(c.probe->calls[0].substr(0, 9), "HideSelf:");
  Frames(w, 3);  // a hidden animator does not run
  EXPECT_EQ(c.probe->calls.size(), 1u);
}

TEST(Animation, PlaysNamedClipsAndStopsAtTheEnd) {
  World w;
  Entity* heli = w.CreateEntity("Heli");
  Entity* rotor = w.CreateEntity("Rotor", heli);
  auto* probe = heli->AddComponent<AnimTestProbe>();
  auto spin = AnimationClip::FromJson(Json::parse(R"({"loop": true, "length": 1, "curves": [
      {"path": "Rotor", "property": "localRotation.y", "keys": [[0, 0], [1, 360]]}]})"),
                                      "Spin");
  auto land = AnimationClip::FromJson(Json::parse(R"({"length": 0.5, "curves": [
      {"property": "localPosition.y", "keys": [[0, 10], [0.5, 0]]}],
      "events": [{"time": 0.5, "function": "Ping"}]})"),
                                      "Land");
  auto* anim = heli->AddComponent<Animation>();
  anim->clips = {spin, land};
  w.Frame(0.1f);
  EXPECT_FALSE(anim->isPlaying());  // no default clip

  EXPECT_TRUE(anim->Play("Land"));
  Frames(w, 3);
  EXPECT_TRUE(anim->IsPlaying("Land"));
  // 0.3 s into a fall from 10 to 0 over 0.5 s: 10 * (1 - 0.6) = 4.
  EXPECT_NEAR(heli->transform().localPosition().y, 4, 1e-4);
  // Reaches 0.6 s, past the end at 0.5 s. The last step overshoots, yet the final pose must be
  // written and the event at the very end must fire once.
  Frames(w, 3);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(heli->transform().localPosition().y, 0, 1e-4);  // ends on its last pose
  EXPECT_EQ(probe->calls.size(), 1u);

  anim->Play("Spin");
  Frames(w, 25);
  EXPECT_TRUE(anim->IsPlaying("Spin"));
  // 25 frames are 2.5 s, so the looping clip is halfway through its third turn: 0.5 * 360 = 180.
  EXPECT_NEAR(rotor->transform().localEulerAngles().y, 180, 0.05);
  EXPECT_FALSE(anim->Play("Missing"));
  // A Play that fails must leave the running clip alone.
  EXPECT_TRUE(anim->IsPlaying("Spin"));
  EXPECT_EQ(w.log().Count("Animation on /Heli has no clip \"Missing\""), 1u);

  // With a default clip and playAutomatically it starts whenever enabled.
  anim->clip = land;
  anim->SetEnabled(false);
  anim->SetEnabled(true);
  EXPECT_TRUE(anim->IsPlaying("Land"));
}

TEST(Animator, ConsoleReportsStateAndBools) {
  World w;
  Car c = MakeCar(w);
  Console console(w);
  c.animator->SetBool("anim1", true);
  Frames(w, 3);
  Json a = Json::parse(console.Execute("animator /Car"));
  ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
  EXPECT_EQ(a["value"]["state"], "Opening");
  EXPECT_EQ(a["value"]["enabled"], true);
  EXPECT_EQ(a["value"]["speed"], 1);
  // Three frames: one enters Opening and two add 0.1 s each.
  EXPECT_NEAR(a["value"]["normalizedTime"].get<float>(), 0.2f, 1e-5);
  // Only bool parameters are listed; the trigger Kick must not appear.
  EXPECT_EQ(a["value"]["bools"], Json::parse(R"({"anim1": true, "anim2": false})"));

  Json call = Json::parse(console.Execute("call /Car Animator.SetBool anim2 true"));
  EXPECT_TRUE(call["ok"].get<bool>()) << call.dump();
  EXPECT_TRUE(c.animator->GetBool("anim2"));
  // Door exists but has no Animator, and the next path has no entity. Both must answer with ok
  // false.
  EXPECT_FALSE(Json::parse(console.Execute("animator /Car/Door"))["ok"].get<bool>());
  EXPECT_FALSE(Json::parse(console.Execute("animator /Nowhere"))["ok"].get<bool>());
}

// Files under a temporary asset root: clips by reference, a broken controller, a missing one.
TEST(Animator, LoadsControllersAndClipsFromAssetFiles) {
  const test::AssetDir files("anim-assets");
  auto write = [&](const std::string& rel, const std::string& text) { files.Write(rel, text); };
  write("animations/open.anim.json",
        R"({"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 1]]}]})");
  write("animations/door.controller.json",
        R"({"states": [{"name": "Open", "clip": "@animations/open.anim.json"}]})");
  // The default state B is not among the states, which makes the file valid JSON but a broken
  // controller.
  write("animations/broken.controller.json", R"({"states": [{"name": "A"}], "defaultState": "B"})");
  write("prefabs/door.json", R"({"root": {"name": "Door", "components": [
      {"type": "Animator", "fields": {"controller": "@animations/door.controller.json", "speed": 2}},
      {"type": "Animation", "fields": {"clips": ["@animations/open.anim.json"], "playAutomatically": false}}]}})");

  World::Options o;
  // The root has to be in the options before the World is built, because the loads below use paths
  // relative to it.
  o.assetRoot = files.root();
  World w(o);
  Entity* e = w.CreateEntity("Door");
  auto* a = e->AddComponent<Animator>();
  a->controller = w.assets().Load<AnimatorController>("animations/door.controller.json");
  ASSERT_TRUE(a->controller);
  // The clip file gives no name, so the name comes from the file: "open" from open.anim.json.
  // Animation::Play("open") further down relies on the same rule.
  EXPECT_EQ(a->controller->states[0].clip->name, "open");
  Frames(w, 5);
  EXPECT_NEAR(e->transform().localPosition().x, 0.5f, 1e-4);

  // The same from a prefab, as a scene would say it.
  Entity* fromFile = w.Instantiate("prefabs/door.json", {0, 0, 0}, Quat(1, 0, 0, 0));
  ASSERT_TRUE(fromFile);
  auto* prefabAnimator = fromFile->GetComponent<Animator>();
  ASSERT_TRUE(prefabAnimator);
  // Compares pointers: both animators hold the same controller object, so a change to its states
  // would reach both.
  EXPECT_EQ(prefabAnimator->controller, a->controller);  // one asset, shared
  EXPECT_FLOAT_EQ(prefabAnimator->speed, 2);
  auto* legacy = fromFile->GetComponent<Animation>();
  ASSERT_TRUE(legacy);
  EXPECT_TRUE(legacy->Play("open"));

  auto broken = w.assets().Load<AnimatorController>("animations/broken.controller.json");
  // A load that fails gives a placeholder and a log line, not a null pointer, so callers can use
  // the result without a check.
  ASSERT_TRUE(broken);
  EXPECT_TRUE(broken->isPlaceholder());
  EXPECT_TRUE(w.log().Contains(
      "asset \"animations/broken.controller.json\" (AnimatorController) is broken: "
      "controller \"animations/broken.controller.json\": unknown default state \"B\"; using a placeholder"));
  auto missing = w.assets().Load<AnimatorController>("animations/none.controller.json");
  ASSERT_TRUE(missing);
  // Swaps the controller of an animator that is already running; the next frames must cope with
  // one that has no file behind it.
  a->controller = missing;
  Frames(w, 2);  // stands still, no crash
  a->SetBool("anim1", true);
  EXPECT_TRUE(
      w.log().Contains("Animator on /Door (@animations/none.controller.json): no bool parameter \"anim1\""));
}

}  // namespace
}  // namespace kc
