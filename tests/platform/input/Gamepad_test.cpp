// Game pads: the state game code reads (dead zones, edges, several pads as one, pads
// that come and go), the console's `pad` command, the scene's pad-button bindings, and a
// virtual SDL game controller turned into pad input by the input system.
#include "platform/input/Gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Console.h"
#include "platform/core/Event.h"
#include "platform/core/Json.h"
#include "platform/core/World.h"
#include "platform/input/GamepadButtons.h"
#include "platform/input/Input.h"
#include "support/TestComponent.h"

namespace kc {
namespace {

// Exercises pad input at three levels: a bare GamepadState fed through its Inject calls, a World
// in which the console and GamepadButtons act on the pad state held by Input, and a virtual SDL
// controller that the input system polls. What is injected shows in the getters after the next
// NewFrame, or the next World frame. The tests therefore inject, step and then check, and the
// order of those steps decides which edges are seen.
TEST(Gamepad, NamesRoundTrip) {
  for (int i = 0; i < kPadButtonCount; ++i) {
    const auto b = static_cast<PadButton>(i);
    EXPECT_EQ(PadButtonFromName(PadButtonName(b)), b);
  }
  for (int i = 0; i < kPadAxisCount; ++i) {
    const auto a = static_cast<PadAxis>(i);
    EXPECT_EQ(PadAxisFromName(PadAxisName(a)), a);
  }
  EXPECT_FALSE(PadButtonFromName("Z"));
  EXPECT_FALSE(PadAxisFromName("LeftZ"));
}

TEST(Gamepad, SticksAndTriggersReadThroughTheirDeadZones) {
  struct Case {
    PadAxis axis;
    float raw;
    float expected;
  };
  const Case cases[] = {
      {PadAxis::LeftX, 0.1f, 0},
      {PadAxis::LeftX, 0.15f, 0},
      {PadAxis::LeftX, 0.575f, 0.5f},  // rescaled to start at the dead zone's edge
      {PadAxis::LeftX, 1, 1},
      {PadAxis::LeftX, -1, -1},
      {PadAxis::LeftX, 3, 1},  // clamped
      {PadAxis::RightY, -0.575f, -0.5f},
      {PadAxis::RightTrigger, 0.04f, 0},
      {PadAxis::RightTrigger, 0.525f, 0.5f},
      {PadAxis::LeftTrigger, 1, 1},
      {PadAxis::LeftTrigger, -0.5f, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(PadAxisName(k.axis)) + " " + std::to_string(k.raw));
    // A fresh state for each case, so that no axis value is carried over from the case before.
    GamepadState p;
    p.InjectConnect(0);
    p.InjectAxis(0, k.axis, k.raw);
    p.NewFrame();
    EXPECT_NEAR(p.GetAxis(k.axis), k.expected, 1e-5f);
  }
  // The stick's dead zone is round: a small diagonal push reads nothing on either axis.
  GamepadState p;
  p.InjectConnect(0);
  // The push is about 0.141 long (the root of 0.01 + 0.01), which is still inside the 0.15 radius.
  p.InjectAxis(0, PadAxis::LeftX, 0.1f);
  p.InjectAxis(0, PadAxis::LeftY, 0.1f);
  p.NewFrame();
  EXPECT_EQ(p.GetAxis(PadAxis::LeftX), 0);
  EXPECT_EQ(p.GetAxis(PadAxis::LeftY), 0);
}

TEST(Gamepad, ButtonsHaveThisFrameEdgesLikeKeys) {
  GamepadState p;
  // The pad's id is 3 although it is the only one: an id is a name for the pad, not its place in a
  // list, and the getters take no id at all.
  p.InjectConnect(3);
  p.NewFrame();
  EXPECT_TRUE(p.connected());
  EXPECT_TRUE(p.connectedThisFrame());
  p.InjectButton(3, PadButton::A, true);
  p.NewFrame();
  EXPECT_TRUE(p.GetButtonDown(PadButton::A));
  EXPECT_TRUE(p.GetButton(PadButton::A));
  EXPECT_FALSE(p.connectedThisFrame());
  p.NewFrame();
  EXPECT_FALSE(p.GetButtonDown(PadButton::A));
  EXPECT_TRUE(p.GetButton(PadButton::A));
  p.InjectButton(3, PadButton::A, false);
  p.NewFrame();
  EXPECT_TRUE(p.GetButtonUp(PadButton::A));
  EXPECT_FALSE(p.GetButton(PadButton::A));
  // Pressed and released between two frames: down and up, never held.
  p.InjectButton(3, PadButton::B, true);
  // The second event arrives before NewFrame, so the button ends as it began. Both edges must be
  // remembered as events, since comparing the held state of two frames would lose the press.
  p.InjectButton(3, PadButton::B, false);
  p.NewFrame();
  EXPECT_TRUE(p.GetButtonDown(PadButton::B));
  EXPECT_TRUE(p.GetButtonUp(PadButton::B));
  EXPECT_FALSE(p.GetButton(PadButton::B));
}

TEST(Gamepad, SeveralPadsReadAsOneAndAPadThatGoesLetsGoOfEverything) {
  GamepadState p;
  p.InjectConnect(1);
  p.InjectConnect(2);
  p.InjectAxis(1, PadAxis::LeftX, 0.5f);
  p.InjectAxis(2, PadAxis::LeftX, -1);
  p.InjectButton(1, PadButton::X, true);
  p.InjectButton(2, PadButton::X, true);
  p.InjectAxis(2, PadAxis::RightTrigger, 1);
  p.NewFrame();
  EXPECT_EQ(p.padCount(), 2);
  // The furthest push is judged by size and not by sign: -1 beats 0.5. The values are not added
  // up.
  EXPECT_FLOAT_EQ(p.GetAxis(PadAxis::LeftX), -1) << "the pad that pushes furthest";
  p.InjectDisconnect(2);
  p.NewFrame();
  EXPECT_TRUE(p.disconnectedThisFrame());
  // Pad 2 held X as well, but its going makes no release while pad 1 has the button down.
  // RightTrigger drops to 0 because pad 2 was alone in pushing it.
  EXPECT_TRUE(p.GetButton(PadButton::X)) << "pad 1 still holds it";
  EXPECT_EQ(p.GetAxis(PadAxis::RightTrigger), 0);
  // Pad 1's own push comes through again without a new event: 0.35 / 0.85, about 0.41.
  EXPECT_NEAR(p.GetAxis(PadAxis::LeftX), (0.5f - 0.15f) / 0.85f, 1e-5f);
  p.InjectDisconnect(1);
  p.NewFrame();
  EXPECT_FALSE(p.connected());
  EXPECT_TRUE(p.GetButtonUp(PadButton::X)) << "a pad that goes releases its buttons";
  EXPECT_FALSE(p.GetButton(PadButton::X));
  EXPECT_EQ(p.GetAxis(PadAxis::LeftX), 0);
  // Events of a pad that is not there are dropped; it starts at rest when it comes back.
  p.InjectButton(1, PadButton::Y, true);
  // A second disconnect of the same pad must do nothing, just as the button press before it does.
  p.InjectDisconnect(1);
  p.NewFrame();
  EXPECT_FALSE(p.GetButton(PadButton::Y));
  p.InjectConnect(1);
  p.NewFrame();
  EXPECT_FALSE(p.GetButton(PadButton::Y));
  EXPECT_EQ(p.GetAxis(PadAxis::LeftX), 0);
}

// ReleaseAll on Input reaches the pad: buttons and axes go to rest and the release edge shows in
// the next frame, but the pad stays connected, so play can go on without plugging it in again.
TEST(Gamepad, LosingTheWindowsFocusReleasesThePadToo) {
  World w;
  Input& in = w.System<Input>();
  in.pad().InjectConnect(0);
  in.pad().InjectButton(0, PadButton::RightShoulder, true);
  in.pad().InjectAxis(0, PadAxis::RightTrigger, 1);
  w.Frame(0.02f);
  ASSERT_TRUE(in.pad().GetButton(PadButton::RightShoulder));
  in.ReleaseAll();
  w.Frame(0.02f);
  EXPECT_FALSE(in.pad().GetButton(PadButton::RightShoulder));
  EXPECT_TRUE(in.pad().GetButtonUp(PadButton::RightShoulder));
  EXPECT_EQ(in.pad().GetAxis(PadAxis::RightTrigger), 0);
  EXPECT_TRUE(in.pad().connected());
}

TEST(Gamepad, TheConsoleConnectsPressesAndPushes) {
  World w;
  Console c(w);
  // Execute answers with JSON text: "ok" tells whether the command worked, "value" holds its
  // answer and "error" the reason for a refusal.
  auto run = [&](const std::string& line) { return Json::parse(c.Execute(line)); };
  EXPECT_EQ(run("pad")["value"]["pads"], 0);
  EXPECT_TRUE(run("pad connect")["ok"].get<bool>());
  EXPECT_TRUE(run("pad axis RightTrigger 1")["ok"].get<bool>());
  EXPECT_TRUE(run("pad button Y down")["ok"].get<bool>());
  // The commands only inject, so a frame has to run before "pad" reports the new state.
  c.RunFrames(1);
  Json v = run("pad")["value"];
  EXPECT_EQ(v["pads"], 1);
  EXPECT_FLOAT_EQ(v["axes"]["RightTrigger"].get<float>(), 1);
  EXPECT_EQ(v["buttons"], Json::array({"Y"}));
  EXPECT_FALSE(run("pad button Z down")["ok"].get<bool>());
  EXPECT_EQ(run("pad button Z down")["error"], "unknown pad button 'Z'");
  // The console refuses an axis value outside the range, where InjectAxis takes 3 and the reading
  // is clamped to 1.
  EXPECT_FALSE(run("pad axis RightTrigger 2")["ok"].get<bool>());
  EXPECT_FALSE(run("pad wiggle")["ok"].get<bool>());
  EXPECT_TRUE(run("pad disconnect")["ok"].get<bool>());
  c.RunFrames(1);
  EXPECT_EQ(run("pad")["value"]["pads"], 0);
}

// ---- bindings ------------------------------------------------------------------------------

class PadProbe : public Component {
 public:
  // Keeps the operations in the order they ran, so a test sees a missing, repeated or misplaced
  // call.
  std::vector<std::string> calls;
  void LightsOn() { calls.push_back("lights on"); }
  void LightsOff() { calls.push_back("lights off"); }
  void Horn() { calls.push_back("horn"); }
  void NoHorn() { calls.push_back("no horn"); }
  // Registers each method under the name that a binding's op uses to find it; a method left out
  // here could not be reached from a binding.
  static void Describe(Schema<PadProbe>& s) {
    s.Op("LightsOn", &PadProbe::LightsOn);
    s.Op("LightsOff", &PadProbe::LightsOff);
    s.Op("Horn", &PadProbe::Horn);
    s.Op("NoHorn", &PadProbe::NoHorn);
  }
};
KC_TEST_COMPONENT(PadProbe);

// Makes a binding to one PadProbe operation on the target. The op has to match a name registered
// in Describe, and the target entity has to carry a PadProbe.
Event::Binding Call(Entity* target, const char* op) {
  Event::Binding b;
  b.target = target;
  b.type = "PadProbe";
  b.op = op;
  return b;
}

TEST(GamepadButtons, PressesReleasesAndAlternatingPressesRunTheirOperations) {
  World w;
  Entity* car = w.CreateEntity("Car");
  auto* probe = car->AddComponent<PadProbe>();
  auto* pads = w.CreateEntity("Pad")->AddComponent<GamepadButtons>();
  PadButtonBinding lights;
  lights.button = "Y";
  lights.onPress.bindings = {Call(car, "LightsOn")};
  // onPress and onPressAgain take turns: of three taps the first and third switch the lights on
  // and the second switches them off.
  lights.onPressAgain.bindings = {Call(car, "LightsOff")};
  PadButtonBinding horn;
  horn.button = "LeftShoulder";
  horn.onPress.bindings = {Call(car, "Horn")};
  horn.onRelease.bindings = {Call(car, "NoHorn")};
  PadButtonBinding bad;
  bad.button = "Turbo";
  // The unknown button name costs a log line and nothing more; the two good bindings beside it
  // still work.
  pads->bindings = {lights, horn, bad};
  GamepadState& p = w.System<Input>().pad();
  p.InjectConnect(0);
  w.Frame(0.02f);
  EXPECT_TRUE(w.log().Contains("\"Turbo\" is not a pad button"));
  // Press and release each get a frame of their own, so a tap gives a down edge first and an up
  // edge in the next frame.
  auto tap = [&](PadButton b) {
    p.InjectButton(0, b, true);
    w.Frame(0.02f);
    p.InjectButton(0, b, false);
    w.Frame(0.02f);
  };
  tap(PadButton::Y);
  tap(PadButton::Y);
  tap(PadButton::Y);
  p.InjectButton(0, PadButton::LeftShoulder, true);
  w.Frame(0.02f);
  // A second frame with the button still held: "horn" must appear once, because onPress follows
  // the down edge and not the held state.
  w.Frame(0.02f);
  p.InjectButton(0, PadButton::LeftShoulder, false);
  w.Frame(0.02f);
  EXPECT_EQ(probe->calls,
            (std::vector<std::string>{"lights on", "lights off", "lights on", "horn", "no horn"}));
  // A pad pulled out while the horn is held lets go of it.
  p.InjectButton(0, PadButton::LeftShoulder, true);
  w.Frame(0.02f);
  p.InjectDisconnect(0);
  w.Frame(0.02f);
  EXPECT_EQ(probe->calls.back(), "no horn");
}

// ---- SDL's game controllers ----------------------------------------------------------------

// A virtual SDL game controller: a real device to SDL's game-controller interface.
class SdlPad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument, 0, keeps a video driver that the environment already names; offscreen is
    // used when none is set.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Only video is started here. The game controller part is left out on purpose of the test
    // below, which checks that the input system's first poll starts it.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  // Shuts down all of SDL, including what the input system started. The test's World is a local of
  // the test body, so it is already destroyed by then.
  void TearDown() override { SDL_Quit(); }
};

TEST_F(SdlPad, AControllerPluggedInWhilePlayingDrivesThePadAndUnpluggingItIsSafe) {
  World w;
  w.screen().graphics = true;
  Input& in = w.System<Input>();
  w.Frame(0.02f);  // the first poll starts SDL's game controllers
  ASSERT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
  // The device gets as many axes and buttons as SDL's controller constants reach, so those
  // constants can serve directly as its axis and button numbers below. It has no hats.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  w.Frame(0.02f);
  ASSERT_TRUE(in.pad().connected()) << "plugged in while playing";
  EXPECT_TRUE(w.log().Contains("input: game pad connected"));
  // SDL finds a joystick by instance id only once it is open, so a non-null result also shows that
  // the input system opened the device. The test borrows this handle and does not close it.
  SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joy, nullptr);
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  // SDL's y axis grows downwards, so the lowest raw value is a full push up and the sign is turned
  // on the way in.
  SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
  w.Frame(0.02f);
  EXPECT_FLOAT_EQ(in.pad().GetAxis(PadAxis::RightTrigger), 1);
  EXPECT_FLOAT_EQ(in.pad().GetAxis(PadAxis::LeftY), 1) << "our y grows upwards";
  EXPECT_TRUE(in.pad().GetButtonDown(PadButton::A));
  // Detached with button and axes still pushed: the pad must let go by itself, as no release event
  // is sent. The joy pointer is not used from here on.
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
  w.Frame(0.02f);
  EXPECT_FALSE(in.pad().connected());
  EXPECT_TRUE(in.pad().GetButtonUp(PadButton::A));
  EXPECT_EQ(in.pad().GetAxis(PadAxis::RightTrigger), 0);
  // One more frame after the pad has gone, to show that polling carries on without the device.
  w.Frame(0.02f);
}

}  // namespace
}  // namespace kc
