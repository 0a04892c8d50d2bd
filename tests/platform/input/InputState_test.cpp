// The input model on its own: key edges across frames, taps, the mouse, touches and their
// emulation with the mouse, axes.
#include "platform/input/InputState.h"

#include <gtest/gtest.h>

namespace kc {
namespace {

// Feeds an InputState through its Inject and Tap calls and checks what the getters report after
// NewFrame, which turns the events gathered since the last call into the state of one frame.
// NewFrame's argument is the frame's length in seconds, which the smoothed axes depend on.
// KeyFrame holds the three answers expected for a key in one frame, and ExpectKey compares them;
// ExpectTouch does the like for a finger. Each test builds its own InputState, so nothing is
// shared between them.
struct KeyFrame {
  bool down, held, up;
};

// The frame number takes no part in the check; it labels a failure inside the loops that call
// this.
void ExpectKey(const InputState& in, KeyCode k, KeyFrame f, int frame) {
  EXPECT_EQ(in.GetKeyDown(k), f.down) << "frame " << frame;
  EXPECT_EQ(in.GetKey(k), f.held) << "frame " << frame;
  EXPECT_EQ(in.GetKeyUp(k), f.up) << "frame " << frame;
}

TEST(InputKeys, EdgesLastExactlyOneFrame) {
  InputState in;
  in.InjectKey(KeyCode::W, true);
  const KeyFrame frames[] = {
      {true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
  for (int i = 0; i < 4; ++i) {
    // Released before the third NewFrame, so frame 1 still shows the key held and frame 2 shows
    // the up edge alone.
    if (i == 2) in.InjectKey(KeyCode::W, false);
    in.NewFrame(0.02f);
    ExpectKey(in, KeyCode::W, frames[i], i);
  }
  EXPECT_FALSE(in.GetKey(KeyCode::S));
}

TEST(InputKeys, PressAndReleaseBetweenFramesShowBothEdgesButNotHeld) {
  InputState in;
  in.InjectKey(KeyCode::Return, true);
  in.InjectKey(KeyCode::Return, false);
  in.NewFrame(0.02f);
  // Down and up are both true while held is false, so code that asks only GetKey does not see such
  // a press.
  ExpectKey(in, KeyCode::Return, {true, false, true}, 0);
  in.NewFrame(0.02f);
  ExpectKey(in, KeyCode::Return, {false, false, false}, 1);
}

TEST(InputKeys, RepeatedDownIsNotANewPress) {
  InputState in;
  in.InjectKey(KeyCode::Space, true);
  in.NewFrame(0.02f);
  // The key is already down, so this event makes no new down edge; the key just stays held.
  in.InjectKey(KeyCode::Space, true);  // a second device, or a repeat
  in.NewFrame(0.02f);
  ExpectKey(in, KeyCode::Space, {false, true, false}, 1);
}

TEST(InputKeys, TapHoldsForOneFrameThenReleases) {
  InputState in;
  // A tap needs no release from the caller: the key is held for one whole frame and let go in the
  // next. Injecting down and up together, as above, never shows it held.
  in.TapKey(KeyCode::Backslash);
  const KeyFrame frames[] = {{true, true, false}, {false, false, true}, {false, false, false}};
  for (int i = 0; i < 3; ++i) {
    in.NewFrame(0.02f);
    ExpectKey(in, KeyCode::Backslash, frames[i], i);
  }
}

TEST(InputKeys, TapWhileAComboKeyIsHeld) {
  // The cheat combination: left Control held, Backslash pressed this frame.
  InputState in;
  in.InjectKey(KeyCode::LeftControl, true);
  in.NewFrame(0.02f);
  in.TapKey(KeyCode::Backslash);
  in.NewFrame(0.02f);
  // The combination needs one key's held state and the other's down edge in the same frame, which
  // is why Control is pressed a frame earlier and Backslash is tapped.
  EXPECT_TRUE(in.GetKey(KeyCode::LeftControl) && in.GetKeyDown(KeyCode::Backslash));
  in.NewFrame(0.02f);
  EXPECT_TRUE(in.GetKey(KeyCode::LeftControl));
  EXPECT_FALSE(in.GetKeyDown(KeyCode::Backslash));
  EXPECT_TRUE(in.GetKeyUp(KeyCode::Backslash));
}

TEST(InputKeys, ReleaseAllLetsGoOfEverything) {
  InputState in;
  in.InjectKey(KeyCode::A, true);
  in.InjectMouseButton(1, true);
  in.NewFrame(0.02f);
  // Lets go of keys and mouse buttons alike. The releases show as up edges in the next frame, so
  // code waiting for a release still gets one.
  in.ReleaseAll();
  in.NewFrame(0.02f);
  EXPECT_FALSE(in.GetKey(KeyCode::A));
  EXPECT_TRUE(in.GetKeyUp(KeyCode::A));
  EXPECT_TRUE(in.GetMouseButtonUp(1));
  EXPECT_FALSE(in.anyKey());
}

TEST(InputMouse, PositionDeltaButtonsAndWheel) {
  InputState in;
  // Gives the pointer a known place first, so that the next frame's movement is measured from
  // (100, 50).
  in.InjectMouseMove({100, 50});
  in.NewFrame(0.02f);
  in.InjectMouseMove({110, 45});
  in.InjectMouseMove({130, 40});
  in.InjectMouseButton(0, true);
  in.InjectWheel({0, 1});
  in.InjectWheel({0, 2});
  in.NewFrame(0.02f);
  EXPECT_EQ(in.mousePosition(), Vec2(130, 40));
  // Movement runs from the last frame's position to the newest one, whatever lies between: 130 -
  // 100 = 30 and 40 - 50 = -10. The named mouse axes give a tenth of that, 3 and -1.
  EXPECT_EQ(in.mouseDelta(), Vec2(30, -10));
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -1.0f);
  // Wheel steps within a frame are added up: 1 + 2 = 3.
  EXPECT_EQ(in.mouseScrollDelta(), Vec2(0, 3));
  EXPECT_TRUE(in.GetMouseButtonDown(0));
  // A mouse button can also be read as a key, here Mouse0 for button 0.
  EXPECT_TRUE(in.GetKey(KeyCode::Mouse0));
  in.NewFrame(0.02f);
  EXPECT_EQ(in.mouseDelta(), Vec2(0, 0));
  EXPECT_EQ(in.mouseScrollDelta(), Vec2(0, 0));
  EXPECT_TRUE(in.GetMouseButton(0));
  EXPECT_FALSE(in.GetMouseButtonDown(0));
}

TEST(InputMouse, LockedCursorMovesByRelativeMotion) {
  InputState in;
  // The pointer stands still while locked, so the second argument carries the motion. Both events
  // count: 5 + 5 = 10 and -2 - 2 = -4.
  in.InjectMouseMove({640, 360}, {5, -2});
  in.InjectMouseMove({640, 360}, {5, -2});
  in.NewFrame(0.02f);
  EXPECT_EQ(in.mouseDelta(), Vec2(10, -4));
}

TEST(InputAxes, KeysSmoothTowardsTheirValueAndSnapOnReversal) {
  InputState in;
  in.InjectKey(KeyCode::D, true);
  in.NewFrame(0.1f);
  // The axis moves by 3 a second, so a frame of 0.1 s gives 0.3, while the raw axis is at its full
  // value at once.
  EXPECT_NEAR(in.GetAxis("Horizontal"), 0.3f, 1e-5f);
  EXPECT_EQ(in.GetAxisRaw("Horizontal"), 1.0f);
  // Five more such frames would make 1.8; the axis stops at exactly 1.
  for (int i = 0; i < 5; ++i) in.NewFrame(0.1f);
  EXPECT_EQ(in.GetAxis("Horizontal"), 1.0f);
  // Reversing goes through 0 at once, then towards -1.
  in.InjectKey(KeyCode::D, false);
  in.InjectKey(KeyCode::LeftArrow, true);
  in.NewFrame(0.1f);
  // Without the snap the axis would still be at 1 - 0.3 = 0.7 and pull the old way.
  EXPECT_NEAR(in.GetAxis("Horizontal"), -0.3f, 1e-5f);
  // Letting go falls back to 0.
  in.InjectKey(KeyCode::LeftArrow, false);
  in.NewFrame(0.05f);
  // The fall back uses the same rate: 0.05 s takes 0.15 off the 0.3.
  EXPECT_NEAR(in.GetAxis("Horizontal"), -0.15f, 1e-5f);
  in.InjectKey(KeyCode::W, true);
  in.InjectKey(KeyCode::S, true);
  in.NewFrame(0.1f);
  EXPECT_EQ(in.GetAxisRaw("Vertical"), 0.0f);  // both held cancel
  EXPECT_EQ(in.GetAxis("NoSuchAxis"), 0.0f);
}

// ---- touches ----

void ExpectTouch(const InputState& in, int index, int finger, TouchPhase phase, Vec2 pos, Vec2 delta) {
  // A failed ASSERT leaves this helper only; the test that called it goes on.
  ASSERT_LT(index, in.touchCount());
  const Touch& t = in.GetTouch(index);
  EXPECT_EQ(t.fingerId, finger);
  EXPECT_EQ(t.phase, phase);
  EXPECT_EQ(t.position, pos);
  EXPECT_EQ(t.deltaPosition, delta);
}

TEST(InputTouch, MouseEmulatesOneFingerThroughItsPhases) {
  InputState in;
  // The press brings its own position, so the finger begins at (100, 100) with no movement instead
  // of jumping there from the old pointer position.
  in.InjectMouseButtonAt(0, true, {100, 100});
  in.NewFrame(0.02f);
  ASSERT_EQ(in.touchCount(), 1);
  ExpectTouch(in, 0, 0, TouchPhase::Began, {100, 100}, {0, 0});
  EXPECT_TRUE(in.GetTouch(0).emulated);
  EXPECT_FALSE(in.hasRealTouches());
  in.InjectMouseMove({110, 90});
  in.NewFrame(0.02f);
  ExpectTouch(in, 0, 0, TouchPhase::Moved, {110, 90}, {10, -10});
  in.NewFrame(0.02f);
  ExpectTouch(in, 0, 0, TouchPhase::Stationary, {110, 90}, {0, 0});
  in.InjectMouseMove({120, 90});
  in.InjectMouseButton(0, false);
  in.NewFrame(0.02f);
  // The last frame of a touch still carries its movement, 120 - 110 = 10, so the end of a drag is
  // not lost.
  ExpectTouch(in, 0, 0, TouchPhase::Ended, {120, 90}, {10, 0});
  in.NewFrame(0.02f);
  EXPECT_EQ(in.touchCount(), 0);
  // The other buttons do not touch.
  in.InjectMouseButton(1, true);
  in.NewFrame(0.02f);
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTouch, ShiftAddsAMirroredSecondFingerForPinching) {
  InputState in;
  // The second finger is mirrored through the middle of the screen, so the size has to be known:
  // with 1000 by 600, (600, 300) gives (1000 - 600, 600 - 300) = (400, 300).
  in.SetScreenSize(1000, 600);
  in.InjectKey(KeyCode::LeftShift, true);
  in.InjectMouseButtonAt(0, true, {600, 300});
  in.NewFrame(0.02f);
  ASSERT_EQ(in.touchCount(), 2);
  ExpectTouch(in, 0, 0, TouchPhase::Began, {600, 300}, {0, 0});
  ExpectTouch(in, 1, 1, TouchPhase::Began, {400, 300}, {0, 0});
  // Dragging outwards spreads the fingers: the gap grows by twice the movement.
  in.InjectMouseMove({650, 300});
  in.NewFrame(0.02f);
  ExpectTouch(in, 0, 0, TouchPhase::Moved, {650, 300}, {50, 0});
  ExpectTouch(in, 1, 1, TouchPhase::Moved, {350, 300}, {-50, 0});
  const Touch &a = in.GetTouch(0), &b = in.GetTouch(1);
  // Taking each finger's movement off its position gives the gap one frame ago: 600 - 400 = 200,
  // against 650 - 350 = 300 now.
  float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
  float now = glm::length(a.position - b.position);
  EXPECT_FLOAT_EQ(now - before, 100.0f);
  // Letting go of Shift lifts the second finger only.
  in.InjectKey(KeyCode::LeftShift, false);
  in.NewFrame(0.02f);
  // A lifted finger stays in the list for the one frame that reports Ended, so the count drops a
  // frame later.
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Ended);
  in.NewFrame(0.02f);
  EXPECT_EQ(in.touchCount(), 1);
  // Shift during a drag puts the second finger down then.
  in.InjectKey(KeyCode::RightShift, true);
  in.NewFrame(0.02f);
  ASSERT_EQ(in.touchCount(), 2);
  // The new finger mirrors where the mouse is now, 1000 - 650 = 350, and begins with no movement.
  ExpectTouch(in, 1, 1, TouchPhase::Began, {350, 300}, {0, 0});
}

TEST(InputTouch, MultiTouchOffReportsOnlyTheFirstFinger) {
  InputState in;
  in.SetMultiTouchEnabled(false);
  in.InjectTouch(3, TouchPhase::Began, {10, 10});
  in.InjectTouch(5, TouchPhase::Began, {20, 20});
  in.NewFrame(0.02f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 3);
  in.SetMultiTouchEnabled(true);
  in.NewFrame(0.02f);
  // The second finger was hidden and not dropped: it is still down, so it shows once multi-touch
  // is on again, without a new event.
  EXPECT_EQ(in.touchCount(), 2);
}

TEST(InputTouch, RealTouchesWinOverEmulationAndAQuickTapStillBegins) {
  InputState in;
  in.InjectMouseButtonAt(0, true, {5, 5});
  in.InjectTouch(0, TouchPhase::Began, {300, 200});
  in.InjectTouch(0, TouchPhase::Ended, {300, 200});
  in.NewFrame(0.02f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_FALSE(in.GetTouch(0).emulated);
  EXPECT_TRUE(in.hasRealTouches());
  // Began and Ended came in before the same NewFrame, but a touch shows one phase a frame, so
  // Ended waits for the next. Without that, a quick tap would never be seen to begin.
  ExpectTouch(in, 0, 0, TouchPhase::Began, {300, 200}, {0, 0});
  in.NewFrame(0.02f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  // The finger is gone; the held mouse shows as the emulated finger again.
  in.NewFrame(0.02f);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_TRUE(in.GetTouch(0).emulated);
}

TEST(InputTouch, EmulationOffAndOutOfRangeIndex) {
  InputState in;
  in.SetTouchEmulation(false);
  in.InjectMouseButtonAt(0, true, {5, 5});
  in.NewFrame(0.02f);
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(in.GetTouch(7).fingerId, 0);  // a harmless empty touch
}

TEST(InputText, TypedTextLastsOneFrame) {
  InputState in;
  in.InjectText("ab");
  in.InjectText("č");
  in.NewFrame(0.02f);
  // Text from several events is joined in order, and a letter of more than one byte comes through
  // whole.
  EXPECT_EQ(in.inputString(), "abč");
  in.NewFrame(0.02f);
  EXPECT_EQ(in.inputString(), "");
}

}  // namespace
}  // namespace kc
