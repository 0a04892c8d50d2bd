// Game pads as game code reads them during a frame: buttons with this-frame edges,
// sticks and triggers with their dead zones applied, whatever pads are connected. Raw
// events (from SDL's game-controller interface, the console or tests) are queued and
// applied by the next NewFrame, like keys. Several pads read as one: a button is held when
// any pad holds it, an axis reads the pad that pushes it furthest.
//
// Values: sticks -1..1 with x right and y UP (SDL's y grows downwards; the input system
// turns it), a stick inside kStickDeadZone of its centre reads 0 and the rest is rescaled to
// start at 0; triggers 0..1, below kTriggerDeadZone read 0. A pad that disconnects
// releases its buttons (their up edges show in that frame) and its axes read 0; events of
// a pad that is not connected are dropped.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace kc {

enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);
constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

// "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
// "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight".
const char* PadButtonName(PadButton b);
std::optional<PadButton> PadButtonFromName(std::string_view name);
// "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger".
const char* PadAxisName(PadAxis a);
std::optional<PadAxis> PadAxisFromName(std::string_view name);

class GamepadState {
 public:
  static constexpr float kStickDeadZone = 0.15f;
  static constexpr float kTriggerDeadZone = 0.05f;

  // ---- this frame ----
  int padCount() const { return static_cast<int>(pads_.size()); }
  bool connected() const { return !pads_.empty(); }
  // A pad came or went in this frame.
  bool connectedThisFrame() const { return connectedEdge_; }
  bool disconnectedThisFrame() const { return disconnectedEdge_; }
  bool GetButton(PadButton b) const { return held_[Index(b)]; }
  bool GetButtonDown(PadButton b) const { return down_[Index(b)]; }
  bool GetButtonUp(PadButton b) const { return up_[Index(b)]; }
  float GetAxis(PadAxis a) const { return axes_[static_cast<size_t>(a)]; }
  bool anyButtonDown() const;

  // ---- raw events for the next NewFrame; pad names the device (SDL's instance id) ----
  void InjectConnect(int pad);
  void InjectDisconnect(int pad);
  void InjectButton(int pad, PadButton b, bool down);
  // Raw value: sticks -1..1 (y up), triggers 0..1; out of range values are clamped.
  void InjectAxis(int pad, PadAxis a, float value);
  // Every button up and every axis at rest (the window lost focus); the pads stay.
  void ReleaseAll();

  void NewFrame();

 private:
  struct Pad {
    std::array<bool, kPadButtonCount> held{};
    std::array<float, kPadAxisCount> raw{};
  };
  enum class Kind : uint8_t { Connect, Disconnect, Button, Axis, Release };
  struct Ev {
    Kind kind;
    int pad = 0;
    int code = 0;
    bool down = false;
    float value = 0;
  };
  static size_t Index(PadButton b) { return static_cast<size_t>(b); }
  void Apply(const Ev& e);
  void SetHeld(Pad& p, int button, bool down);

  std::vector<Ev> queue_;
  std::map<int, Pad> pads_;
  std::array<bool, kPadButtonCount> held_{};
  std::array<bool, kPadButtonCount> down_{};
  std::array<bool, kPadButtonCount> up_{};
  std::array<float, kPadAxisCount> axes_{};
  bool connectedEdge_ = false;
  bool disconnectedEdge_ = false;
};

}  // namespace kc
