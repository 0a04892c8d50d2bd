/*
 * Turns queued gamepad events into one combined state per frame. The Inject calls and ReleaseAll
 * only add to the queue; NewFrame applies it in order, through Apply and SetHeld, to a record for
 * each connected pad. It then merges the pads, so that a game reads them as one. Raw axis values
 * stay with the pad, and dead zones are worked out afresh each frame from those.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>
#include <cmath>

namespace kc {

namespace {

// Indexed by the value of PadButton, so the order must match the enum; both name lookups depend on
// it.
constexpr std::array<const char*, kPadButtonCount> kButtonNames = {"A",
                                                                   "B",
                                                                   "X",
                                                                   "Y",
                                                                   "Back",
                                                                   "Guide",
                                                                   "Start",
                                                                   "LeftStick",
                                                                   "RightStick",
                                                                   "LeftShoulder",
                                                                   "RightShoulder",
                                                                   "DpadUp",
                                                                   "DpadDown",
                                                                   "DpadLeft",
                                                                   "DpadRight"};
constexpr std::array<const char*, kPadAxisCount> kAxisNames = {"LeftX",  "LeftY",       "RightX",
                                                               "RightY", "LeftTrigger", "RightTrigger"};

bool IsTrigger(int axis) {
  return axis == static_cast<int>(PadAxis::LeftTrigger) || axis == static_cast<int>(PadAxis::RightTrigger);
}

// A stick pair with a round dead zone, rescaled so that pushing starts from 0.
void StickOut(float x, float y, float& ox, float& oy) {
  // The dead zone is applied to the length of the pair, not to each axis, so the direction of the
  // push is kept.
  const float len = std::sqrt(x * x + y * y);
  if (len <= GamepadState::kStickDeadZone) {
    ox = oy = 0;
    return;
  }
  // The range beyond the dead zone is stretched to 0..1: a dead zone of 0.2 would turn a length of
  // 0.6 into 0.4 / 0.8 = 0.5. The cap matters for corners, where (1, 1) has length 1.41 and comes
  // out as about 0.71 on each axis.
  const float scaled =
      std::min((len - GamepadState::kStickDeadZone) / (1 - GamepadState::kStickDeadZone), 1.0f);
  ox = x / len * scaled;
  oy = y / len * scaled;
}

float TriggerOut(float v) {
  if (v <= GamepadState::kTriggerDeadZone) return 0;
  return std::min((v - GamepadState::kTriggerDeadZone) / (1 - GamepadState::kTriggerDeadZone), 1.0f);
}

}  // namespace

const char* PadButtonName(PadButton b) {
  // Unsigned, so a negative value also fails the range test and yields an empty name.
  const auto i = static_cast<size_t>(b);
  return i < kButtonNames.size() ? kButtonNames[i] : "";
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
  for (size_t i = 0; i < kButtonNames.size(); ++i)
    if (name == kButtonNames[i]) return static_cast<PadButton>(i);
  return std::nullopt;
}

const char* PadAxisName(PadAxis a) {
  const auto i = static_cast<size_t>(a);
  return i < kAxisNames.size() ? kAxisNames[i] : "";
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
  for (size_t i = 0; i < kAxisNames.size(); ++i)
    if (name == kAxisNames[i]) return static_cast<PadAxis>(i);
  return std::nullopt;
}

// Tells of a press applied by the latest NewFrame; a button merely kept down does not count.
bool GamepadState::anyButtonDown() const {
  return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

void GamepadState::InjectConnect(int pad) { queue_.push_back({Kind::Connect, pad}); }
void GamepadState::InjectDisconnect(int pad) { queue_.push_back({Kind::Disconnect, pad}); }
void GamepadState::InjectButton(int pad, PadButton b, bool down) {
  // Dropped here because SetHeld indexes its arrays without a check.
  if (static_cast<int>(b) >= kPadButtonCount) return;
  queue_.push_back({Kind::Button, pad, static_cast<int>(b), down});
}
void GamepadState::InjectAxis(int pad, PadAxis a, float value) {
  if (static_cast<int>(a) >= kPadAxisCount) return;
  // A NaN would pass through the clamp in Apply and then fail each comparison made with it.
  if (!std::isfinite(value)) value = 0;
  queue_.push_back({Kind::Axis, pad, static_cast<int>(a), false, value});
}
// Queued like other events, so presses injected before it are released and those injected after it
// stay.
void GamepadState::ReleaseAll() { queue_.push_back({Kind::Release}); }

void GamepadState::SetHeld(Pad& p, int button, bool down) {
  const auto i = static_cast<size_t>(button);
  // A repeated press or release changes nothing and raises no edge.
  if (p.held[i] == down) return;
  p.held[i] = down;
  (down ? down_ : up_)[i] = true;
}

void GamepadState::Apply(const Ev& e) {
  switch (e.kind) {
    case Kind::Connect:
      // A pad that is already known keeps its buttons and axes, and raises no connected edge.
      if (pads_.emplace(e.pad, Pad{}).second) connectedEdge_ = true;
      break;
    case Kind::Disconnect: {
      auto it = pads_.find(e.pad);
      if (it == pads_.end()) break;
      // Releasing before the erase gives held buttons their up edge; otherwise they would vanish
      // from held_ without one.
      for (int b = 0; b < kPadButtonCount; ++b) SetHeld(it->second, b, false);
      pads_.erase(it);
      disconnectedEdge_ = true;
      break;
    }
    case Kind::Button:
      // Events for a pad that has not connected are ignored, so its Connect must be queued first.
      if (auto it = pads_.find(e.pad); it != pads_.end()) SetHeld(it->second, e.code, e.down);
      break;
    case Kind::Axis:
      if (auto it = pads_.find(e.pad); it != pads_.end())
        it->second.raw[static_cast<size_t>(e.code)] =
            IsTrigger(e.code) ? std::clamp(e.value, 0.0f, 1.0f) : std::clamp(e.value, -1.0f, 1.0f);
      break;
    case Kind::Release:
      // The pads stay connected; their axes read 0 until the next axis event.
      for (auto& [id, p] : pads_) {
        for (int b = 0; b < kPadButtonCount; ++b) SetHeld(p, b, false);
        p.raw.fill(0);
      }
      break;
  }
}

void GamepadState::NewFrame() {
  // Edges last one frame, so they are cleared before the queued events set new ones.
  down_.fill(false);
  up_.fill(false);
  connectedEdge_ = disconnectedEdge_ = false;
  std::vector<Ev> events;
  // The swap empties the queue, so each event is applied once.
  events.swap(queue_);
  for (const Ev& e : events) Apply(e);

  // A button pressed and released between two frames is down and up, and not held.
  held_.fill(false);
  axes_.fill(0);
  for (const auto& [id, p] : pads_) {
    // A button is held while at least one pad holds it.
    for (size_t b = 0; b < held_.size(); ++b) held_[b] = held_[b] || p.held[b];
    std::array<float, kPadAxisCount> out{};
    StickOut(p.raw[0], p.raw[1], out[0], out[1]);
    StickOut(p.raw[2], p.raw[3], out[2], out[3]);
    out[4] = TriggerOut(p.raw[4]);
    out[5] = TriggerOut(p.raw[5]);
    // The strongest push wins, whatever its sign: 0.3 on one pad and -0.8 on another give -0.8,
    // where a sum would give -0.5.
    for (size_t a = 0; a < axes_.size(); ++a)
      if (std::abs(out[a]) > std::abs(axes_[a])) axes_[a] = out[a];
  }
}

}  // namespace kc
