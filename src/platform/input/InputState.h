// The input model of one World: keys, mouse, touches and axes as game code reads them
// during a frame, and the queue of raw events (from SDL, the console or tests) that the
// next NewFrame turns into this frame's state. Independent of SDL and of the World, so it
// can be driven entirely by injected events.
//
// Coordinates are screen pixels with the origin at the bottom-left corner, y up.
//
// Edges: GetKeyDown / GetKeyUp are true for the one frame in which the key went down / up.
// A key pressed and released between two frames is down and up in the same frame (and not
// held); TapKey instead holds it for exactly one frame (down in that frame, up the next).
//
// Touch emulation (on by default, used when the device gives no real touches): the left
// mouse button is finger 0; holding Shift while the button is down adds finger 1 at the
// mirror image of the pointer about the screen centre, so dragging towards or away from
// the centre pinches.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Types.h"
#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"

namespace kc {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};
  Vec2 deltaPosition{0, 0};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
  bool emulated = false;  // made from the mouse
};

class InputState {
 public:
  static constexpr int kMouseButtons = 5;

  InputState();

  // ---- this frame's state ----
  bool GetKey(KeyCode k) const;
  bool GetKeyDown(KeyCode k) const;
  bool GetKeyUp(KeyCode k) const;
  bool anyKey() const;
  bool anyKeyDown() const;

  bool mousePresent() const { return mousePresent_; }
  void SetMousePresent(bool on) { mousePresent_ = on; }
  Vec2 mousePosition() const { return mousePosition_; }
  Vec2 mouseDelta() const { return mouseDelta_; }         // pixels moved this frame
  Vec2 mouseScrollDelta() const { return scrollDelta_; }  // wheel notches this frame, y up
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;

  // Touches of this frame, ordered by finger id; only the first when multi-touch is off.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }
  bool touchEmulation() const { return touchEmulation_; }
  void SetTouchEmulation(bool on) { touchEmulation_ = on; }
  // Whether this frame's touches come from a touch screen (not emulated).
  bool hasRealTouches() const;

  // Game pads: their state this frame, and their raw events for the next frame.
  const GamepadState& pad() const { return pad_; }
  GamepadState& pad() { return pad_; }

  // Text typed this frame (UTF-8), for the focused input field.
  const std::string& inputString() const { return inputString_; }

  // "Horizontal" (A/D, Left/Right), "Vertical" (S/W, Down/Up): -1..1, smoothed towards
  // the keys at 3 units per second (snapping through 0 on reversal); "Mouse X", "Mouse Y":
  // mouse movement this frame x 0.1. Unknown names read 0.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  static bool IsAxisName(std::string_view name);

  bool cursorLocked() const { return cursorLocked_; }
  void SetCursorLocked(bool on) { cursorLocked_ = on; }
  bool cursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool on) { cursorVisible_ = on; }

  // The screen size used to mirror the emulated second finger.
  void SetScreenSize(int width, int height);

  // ---- raw events, applied in order at the next NewFrame ----
  void InjectKey(KeyCode k, bool down);
  // Down now, released one frame after the frame that sees it pressed.
  void TapKey(KeyCode k);
  // Absolute pointer position; delta is the relative motion (a locked cursor moves only
  // by delta). With no delta given, it is the change of position.
  void InjectMouseMove(Vec2 position);
  void InjectMouseMove(Vec2 position, Vec2 delta);
  void InjectMouseButton(int button, bool down);
  void InjectMouseButtonAt(int button, bool down, Vec2 position);
  void InjectWheel(Vec2 notches);
  // A touch-screen finger: Began (down), Moved, Ended (up) or Canceled.
  void InjectTouch(int fingerId, TouchPhase phase, Vec2 position);
  void InjectText(std::string utf8);
  // Releases every key, button, pad button and finger (the window lost focus).
  void ReleaseAll();

  // Applies the queued events: the start of a frame. dt: real seconds, for the axes.
  void NewFrame(float dt);

 private:
  enum class EvKind : uint8_t { Key, MouseMove, MouseButton, Wheel, Touch, Text, ReleaseAll };
  struct Ev {
    EvKind kind;
    int code = 0;  // key, button or finger id
    bool down = false;
    bool hasDelta = false;
    TouchPhase phase = TouchPhase::Began;
    Vec2 v{0, 0};
    Vec2 delta{0, 0};
    std::string text;
  };
  // One finger as the frames see it.
  struct Finger {
    Vec2 position{0, 0};
    Vec2 framePosition{0, 0};  // where it was at the previous frame
    bool began = false;        // not yet reported as Began
    bool ended = false;        // lifted; reported as Ended, then removed
    bool canceled = false;
    bool endReported = false;
    bool pendingUp = false;  // lifted in the frame it went down: ends next frame
  };
  using FingerMap = std::map<int, Finger>;

  void Apply(const Ev& e);
  void SetKey(int k, bool down);
  static void FingerDown(FingerMap& m, int id, Vec2 p);
  static void FingerMove(FingerMap& m, int id, Vec2 p);
  static void FingerUp(FingerMap& m, int id, Vec2 p, bool cancel);
  static void StartFingerFrame(FingerMap& m);
  static void ReportFingers(FingerMap& m, bool emulated, std::vector<Touch>& out);
  float RawAxisValue(std::string_view name) const;

  std::vector<Ev> queue_;
  struct Tap {
    KeyCode key;
    bool armed;  // its down has been seen by a frame
  };
  std::vector<Tap> taps_;

  std::array<bool, kKeyCodeCount> held_{};
  std::array<bool, kKeyCodeCount> down_{};
  std::array<bool, kKeyCodeCount> up_{};

  bool mousePresent_ = true;
  Vec2 mousePosition_{0, 0};
  Vec2 mouseDelta_{0, 0};
  Vec2 scrollDelta_{0, 0};

  FingerMap real_;
  FingerMap emulated_;
  std::vector<Touch> touches_;
  bool multiTouch_ = true;
  bool touchEmulation_ = true;

  GamepadState pad_;
  std::string inputString_;
  float axisH_ = 0, axisV_ = 0;
  bool cursorLocked_ = false;
  bool cursorVisible_ = true;
  Vec2 screenSize_{1280, 720};
};

}  // namespace kc
