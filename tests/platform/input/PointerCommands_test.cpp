// The console's mouse, wheel and touch commands: they give what the window's own mouse,
// wheel and finger events give (one SDL World and one console World, side by side), are
// applied at the next frame, and refuse bad words.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Console.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace kc {
namespace {

// What game code can read of the pointer in one frame, gathered so that two Worlds can be compared
// field by field.
struct Seen {
  Vec2 mouse, mouseDelta, wheel;
  bool left, leftDown, right;
  std::vector<Touch> touches;
};

// The braces fill Seen by position, so this order must match its fields. Two swapped bools would
// still compile.
Seen Look(const Input& in) {
  return {in.mousePosition(), in.mouseDelta(), in.mouseScrollDelta(), in.GetMouseButton(0),
          in.GetMouseButtonDown(0),  in.GetMouseButton(1), in.touches()};
}

void ExpectSame(const Seen& a, const Seen& b, int step) {
  SCOPED_TRACE("step " + std::to_string(step));
  EXPECT_EQ(a.mouse, b.mouse);
  EXPECT_EQ(a.mouseDelta, b.mouseDelta);
  EXPECT_EQ(a.wheel, b.wheel);
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.leftDown, b.leftDown);
  EXPECT_EQ(a.right, b.right);
  // Fatal, because the loop indexes b's touches with a's count.
  ASSERT_EQ(a.touches.size(), b.touches.size());
  for (size_t i = 0; i < a.touches.size(); ++i) {
    EXPECT_EQ(a.touches[i].fingerId, b.touches[i].fingerId);
    EXPECT_EQ(a.touches[i].position, b.touches[i].position);
    EXPECT_EQ(a.touches[i].deltaPosition, b.touches[i].deltaPosition);
    EXPECT_EQ(a.touches[i].phase, b.touches[i].phase);
    EXPECT_EQ(a.touches[i].emulated, b.touches[i].emulated);
  }
}

class PointerCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // consoleWorld keeps graphics off, so it never takes the events meant for this World and its
    // input comes from the commands alone.
    sdlWorld.screen().graphics = true;  // this one polls SDL's queue
  }
  void TearDown() override { SDL_Quit(); }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Positions are window pixels with y down. The relative motion is not worked out here: the
  // caller must pass the step from the last position.
  static void Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
    Push(e);
  }
  static void Button(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x, e.button.y = y;
    Push(e);
  }
  // Only preciseY is filled and y stays 0, so the scroll seen in the test must come from the
  // precise value.
  static void Wheel(float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = y;
    Push(e);
  }
  // Takes pixels, as the touch commands do, and turns them into the fractions from 0 to 1 that SDL
  // finger events carry: (400, 360) becomes (0.3125, 0.5). The divisors must match the Worlds'
  // 1280 x 720 screen, or the two sides would differ.
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / 1280.0f, e.tfinger.y = y / 720.0f;
    Push(e);
  }
  std::string Run(const std::string& line) { return console.Execute(line); }
  // Steps both Worlds by the same time, so an event and the command that mirrors it take effect in
  // the same step.
  void Frame() {
    sdlWorld.Frame(0.02f);
    consoleWorld.Frame(0.02f);
  }

  World sdlWorld;
  World consoleWorld;
  // Members are built in the order they are declared, so consoleWorld has to stand above the
  // console that is given it.
  Console console{consoleWorld};
};

TEST_F(PointerCommands, GiveWhatTheWindowsEventsGive) {
  Input& sdl = sdlWorld.System<Input>();
  Input& con = consoleWorld.System<Input>();
  const std::string ok = R"({"ok":true})";
  int step = 0;
  // Each call uses up one frame in both Worlds. The events and commands for a step must be queued
  // before it, and the step number tells which one failed.
  auto compare = [&] {
    Frame();
    ExpectSame(Look(sdl), Look(con), ++step);
  };

  // A press, a drag (the emulated finger follows) and a release. (The first move's
  // delta is the window's own business: it comes from nowhere.)
  Motion(100, 200, 100, 200);
  EXPECT_EQ(Run("mouse move 100 200"), ok);
  // A plain frame instead of compare, which would also check the mouse delta.
  Frame();
  EXPECT_EQ(sdl.mousePosition(), con.mousePosition());
  EXPECT_EQ(con.mousePosition(), Vec2(100.5f, 719.5f - 200));  // pixel centres, y up
  Button(true, 100, 200);
  EXPECT_EQ(Run("mouse down 100 200"), ok);
  compare();
  EXPECT_TRUE(con.GetMouseButtonDown(0));
  Motion(160, 170, 60, -30);
  EXPECT_EQ(Run("mouse move 160 170"), ok);
  compare();
  ASSERT_EQ(con.touchCount(), 1);
  // From (100, 200) to (160, 170) is 60 to the right and 30 up the window. With y up that gives
  // +30, where the SDL event says -30.
  EXPECT_EQ(con.GetTouch(0).deltaPosition, Vec2(60, 30));
  Button(false, 160, 170);
  EXPECT_EQ(Run("mouse up 160 170"), ok);
  compare();
  Button(true, 5, 6, SDL_BUTTON_RIGHT);
  // The button word comes last and means left when it is omitted, as in the commands above. Button
  // 1 is the right one.
  EXPECT_EQ(Run("mouse down 5 6 right"), ok);
  compare();
  EXPECT_TRUE(con.GetMouseButton(1));
  Wheel(-2);
  EXPECT_EQ(Run("wheel -2"), ok);
  compare();
  EXPECT_EQ(con.mouseScrollDelta(), Vec2(0, -2));

  // Two fingers that move in one frame, then lift.
  Finger(SDL_FINGERDOWN, 501, 400, 360);
  Finger(SDL_FINGERDOWN, 502, 880, 360);
  // The console names its fingers 0 and 1 while SDL uses 501 and 502. The comparison includes
  // fingerId, so the SDL World has to hand out the same small ids in order of touching.
  EXPECT_EQ(Run("touch begin 0 400 360"), ok);
  EXPECT_EQ(Run("touch begin 1 880 360"), ok);
  compare();
  Finger(SDL_FINGERMOTION, 501, 300, 360);
  Finger(SDL_FINGERMOTION, 502, 980, 380);
  EXPECT_EQ(Run("touch move 0 300 360"), ok);
  EXPECT_EQ(Run("touch move 1 980 380"), ok);
  compare();
  ASSERT_EQ(con.touchCount(), 2);
  EXPECT_EQ(con.GetTouch(0).phase, TouchPhase::Moved);
  // The second finger went from (880, 360) to (980, 380): 100 to the right and 20 down, which is
  // -20 with y up.
  EXPECT_EQ(con.GetTouch(1).deltaPosition, Vec2(100, -20));
  Finger(SDL_FINGERUP, 501, 300, 360);
  Finger(SDL_FINGERUP, 502, 980, 380);
  EXPECT_EQ(Run("touch end 0 300 360"), ok);
  EXPECT_EQ(Run("touch end 1 980 380"), ok);
  compare();
  EXPECT_EQ(con.GetTouch(0).phase, TouchPhase::Ended);
  // Nothing new is queued here. An ended touch stays visible for one frame with phase Ended, and
  // this next frame removes it.
  compare();
  EXPECT_EQ(con.touchCount(), 0);
}

TEST_F(PointerCommands, AreAppliedAtTheNextFrameAndRefuseBadWords) {
  Input& in = consoleWorld.System<Input>();
  EXPECT_EQ(Run("mouse move 10 20"), R"({"ok":true})");
  EXPECT_EQ(in.mousePosition(), Vec2(0, 0));  // queued, not yet seen
  consoleWorld.Frame(0.02f);
  // Pixel centres again: 10 + 0.5 across, and 719.5 - 20 = 699.5 up.
  EXPECT_EQ(in.mousePosition(), Vec2(10.5f, 699.5f));

  // Missing words, unknown actions, a button that does not exist, a button given to move, and text
  // where a number belongs. Finger ids -1 and 10 are refused too, whereas 0, 1 and 3 are accepted
  // elsewhere in these tests.
  const char* bad[] = {"mouse",         "mouse move 1",           "mouse jump 1 2",   "mouse down 1 2 thumb",
                       "mouse move 1 2 left", "mouse move x 2",   "wheel",            "wheel lots",
                       "touch begin 0 1",     "touch tap 0 1 2",  "touch begin 10 1 2", "touch begin -1 1 2"};
  for (const char* line : bad) {
    const std::string answer = Run(line);
    EXPECT_NE(answer.find(R"("ok":false)"), std::string::npos) << line << " -> " << answer;
  }
  EXPECT_EQ(Run("touch cancel 3 1 2"), R"({"ok":true})");  // a finger that is not down: nothing
}

}  // namespace
}  // namespace kc
