/*
 * Turns injected key, mouse, wheel, touch and text events into the state that game code queries
 * during a frame. The Inject calls only queue; NewFrame clears the last frame's edges and deltas,
 * releases due taps, sends the queue through Apply in order, then builds the touch list and
 * smooths the axes. Mouse buttons live in the same arrays as keys. Real and emulated fingers have
 * separate maps but go through the same steps, so an ended finger is reported once and removed at
 * the start of the next frame.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace kc {
namespace {

constexpr float kAxisSensitivity = 3.0f;  // units per second towards the keys
constexpr float kAxisGravity = 3.0f;      // units per second back to 0
// Applies to pixels and wheel notches alike: 20 pixels read as 2, one notch as 0.1.
constexpr float kMouseAxisScale = 0.1f;

int Index(KeyCode k) { return static_cast<int>(k); }

float MoveTowards(float cur, float target, float step) {
  // Landing exactly on the target when it is within one step keeps the value from swinging around
  // it.
  if (std::fabs(target - cur) <= step) return target;
  return cur + (target > cur ? step : -step);
}

}  // namespace

InputState::InputState() = default;

// ---- queries ----------------------------------------------------------------------------

bool InputState::GetKey(KeyCode k) const {
  // Codes outside 1..kKeyCodeCount-1 read as not held instead of indexing past the array; SetKey
  // ignores the same codes.
  int i = Index(k);
  return i > 0 && i < kKeyCodeCount && held_[static_cast<size_t>(i)];
}
bool InputState::GetKeyDown(KeyCode k) const {
  int i = Index(k);
  return i > 0 && i < kKeyCodeCount && down_[static_cast<size_t>(i)];
}
bool InputState::GetKeyUp(KeyCode k) const {
  int i = Index(k);
  return i > 0 && i < kKeyCodeCount && up_[static_cast<size_t>(i)];
}
bool InputState::anyKey() const {
  // Slot 0 is skipped as it is no key; mouse buttons count, since they share the array.
  return std::any_of(held_.begin() + 1, held_.end(), [](bool b) { return b; });
}
bool InputState::anyKeyDown() const {
  return std::any_of(down_.begin() + 1, down_.end(), [](bool b) { return b; });
}

bool InputState::GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
bool InputState::GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
bool InputState::GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }

// The reference points into touches_, which NewFrame rebuilds, so it must not be kept beyond the
// frame.
const Touch& InputState::GetTouch(int index) const {
  static const Touch kNone{};  // immutable: read for an out-of-range index
  if (index < 0 || index >= touchCount()) return kNone;
  return touches_[static_cast<size_t>(index)];
}

// The list holds either real or emulated touches, not a mix, so the first one speaks for all.
bool InputState::hasRealTouches() const { return !touches_.empty() && !touches_.front().emulated; }

bool InputState::IsAxisName(std::string_view name) {
  return name == "Horizontal" || name == "Vertical" || name == "Mouse X" || name == "Mouse Y" ||
         name == "Mouse ScrollWheel";
}

// Opposite keys cancel out: D and A together give 0. An unknown name also gives 0.
float InputState::RawAxisValue(std::string_view name) const {
  auto key = [this](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
  if (name == "Horizontal")
    return (key(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) -
           (key(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
  if (name == "Vertical")
    return (key(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) -
           (key(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f);
  if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
  if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
  if (name == "Mouse ScrollWheel") return scrollDelta_.y * kMouseAxisScale;
  return 0;
}

float InputState::GetAxisRaw(std::string_view name) const { return RawAxisValue(name); }

// Only the two key axes are smoothed, by NewFrame; the mouse axes are this frame's movement
// already.
float InputState::GetAxis(std::string_view name) const {
  if (name == "Horizontal") return axisH_;
  if (name == "Vertical") return axisV_;
  return RawAxisValue(name);
}

void InputState::SetScreenSize(int width, int height) {
  screenSize_ = Vec2(static_cast<float>(width), static_cast<float>(height));
}

// ---- injection --------------------------------------------------------------------------

void InputState::InjectKey(KeyCode k, bool down) {
  Ev e{EvKind::Key};
  e.code = Index(k);
  e.down = down;
  queue_.push_back(std::move(e));
}

// The NewFrame that applies the press arms the tap, and the one after it releases the key, so game
// code sees it held for one frame.
void InputState::TapKey(KeyCode k) {
  InjectKey(k, true);
  taps_.push_back({k, false});
}

void InputState::InjectMouseMove(Vec2 position) {
  Ev e{EvKind::MouseMove};
  e.v = position;
  queue_.push_back(std::move(e));
}

void InputState::InjectMouseMove(Vec2 position, Vec2 delta) {
  Ev e{EvKind::MouseMove};
  e.v = position;
  e.delta = delta;
  e.hasDelta = true;
  queue_.push_back(std::move(e));
}

void InputState::InjectMouseButton(int button, bool down) {
  Ev e{EvKind::MouseButton};
  e.code = button;
  e.down = down;
  e.v = Vec2(NAN, NAN);
  queue_.push_back(std::move(e));
}

void InputState::InjectMouseButtonAt(int button, bool down, Vec2 position) {
  // The move goes first because a button event is applied at the current mouse position, where an
  // emulated finger then begins. If the mouse is there already, it adds nothing to the delta.
  InjectMouseMove(position);
  InjectMouseButton(button, down);
}

void InputState::InjectWheel(Vec2 notches) {
  Ev e{EvKind::Wheel};
  e.v = notches;
  queue_.push_back(std::move(e));
}

void InputState::InjectTouch(int fingerId, TouchPhase phase, Vec2 position) {
  Ev e{EvKind::Touch};
  e.code = fingerId;
  e.phase = phase;
  e.v = position;
  queue_.push_back(std::move(e));
}

void InputState::InjectText(std::string utf8) {
  Ev e{EvKind::Text};
  e.text = std::move(utf8);
  queue_.push_back(std::move(e));
}

void InputState::ReleaseAll() { queue_.push_back(Ev{EvKind::ReleaseAll}); }

// ---- fingers ----------------------------------------------------------------------------

void InputState::FingerDown(FingerMap& m, int id, Vec2 p) {
  Finger f;
  f.position = p;
  // The position last reported, from which the next deltaPosition is measured.
  f.framePosition = p;
  f.began = true;
  m[id] = f;
}

void InputState::FingerMove(FingerMap& m, int id, Vec2 p) {
  auto it = m.find(id);
  // Moves of an unknown or already ended finger are dropped.
  if (it == m.end() || it->second.ended) return;
  it->second.position = p;
}

void InputState::FingerUp(FingerMap& m, int id, Vec2 p, bool cancel) {
  auto it = m.find(id);
  if (it == m.end() || it->second.ended) return;
  Finger& f = it->second;
  f.position = p;
  f.canceled = cancel;
  // A finger must be seen as Began before it can end.
  if (f.began)
    f.pendingUp = true;
  else
    f.ended = true;
}

// Carries fingers over into a new frame. A finger that goes down and up within frame 1 is reported
// as Began in frame 1, turns from pendingUp to ended here and is reported as Ended in frame 2, and
// is erased here in frame 3.
void InputState::StartFingerFrame(FingerMap& m) {
  for (auto it = m.begin(); it != m.end();) {
    if (it->second.endReported) {
      it = m.erase(it);
      continue;
    }
    if (it->second.pendingUp) {
      it->second.pendingUp = false;
      it->second.ended = true;
    }
    ++it;
  }
}

// Reporting also moves each finger on: it clears began, notes a reported end and resets the base
// of the delta. It must therefore run exactly once per frame for each map.
void InputState::ReportFingers(FingerMap& m, bool emulated, std::vector<Touch>& out) {
  for (auto& [id, f] : m) {
    Touch t;
    t.fingerId = id;
    t.position = f.position;
    t.emulated = emulated;
    if (f.began) {
      t.phase = TouchPhase::Began;
    } else {
      t.deltaPosition = f.position - f.framePosition;
      if (f.ended)
        t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      else
        t.phase = (t.deltaPosition == Vec2(0, 0)) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    f.began = false;
    if (f.ended) f.endReported = true;
    f.framePosition = f.position;
    out.push_back(t);
  }
}

// ---- the frame --------------------------------------------------------------------------

void InputState::SetKey(int k, bool down) {
  if (k <= 0 || k >= kKeyCodeCount) return;
  auto i = static_cast<size_t>(k);
  // Edges come only from a change, so pressing a held key again gives none. A press and release in
  // one frame set both edges and leave the key not held.
  if (down && !held_[i]) down_[i] = true;
  if (!down && held_[i]) up_[i] = true;
  held_[i] = down;
}

void InputState::Apply(const Ev& e) {
  // Both are read before the event is applied, so the cases below can compare the state before and
  // after it.
  const bool shift = GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift);
  const bool pressing = GetMouseButton(0);
  switch (e.kind) {
    case EvKind::Key: {
      const bool wasShift = shift;
      SetKey(e.code, e.down);
      const bool isShift = GetKey(KeyCode::LeftShift) || GetKey(KeyCode::RightShift);
      // While the emulated finger is down, shift adds or lifts a second one mirrored through the
      // screen's centre: on 800x600 a mouse at (100, 200) puts it at (700, 400). Pressing the
      // other shift key too changes nothing.
      if (touchEmulation_ && pressing && wasShift != isShift) {
        if (isShift)
          FingerDown(emulated_, 1, screenSize_ - mousePosition_);
        else
          FingerUp(emulated_, 1, screenSize_ - mousePosition_, false);
      }
      break;
    }
    case EvKind::MouseMove: {
      // Several moves in one frame add up, while the position is simply the last one.
      mouseDelta_ += e.hasDelta ? e.delta : e.v - mousePosition_;
      mousePosition_ = e.v;
      if (pressing) {
        FingerMove(emulated_, 0, mousePosition_);
        // Without shift there is no finger 1, and FingerMove ignores the call.
        FingerMove(emulated_, 1, screenSize_ - mousePosition_);
      }
      break;
    }
    case EvKind::MouseButton: {
      if (e.code < 0 || e.code >= kMouseButtons) break;
      SetKey(Index(MouseKey(e.code)), e.down);
      // A repeated press must not restart the finger, so only a change of the left button counts.
      if (e.code == 0 && e.down != pressing && touchEmulation_) {
        if (e.down) {
          FingerDown(emulated_, 0, mousePosition_);
          if (shift) FingerDown(emulated_, 1, screenSize_ - mousePosition_);
        } else {
          FingerUp(emulated_, 0, mousePosition_, false);
          FingerUp(emulated_, 1, screenSize_ - mousePosition_, false);
        }
      }
      break;
    }
    case EvKind::Wheel:
      scrollDelta_ += e.v;
      break;
    case EvKind::Touch:
      switch (e.phase) {
        case TouchPhase::Began:
          FingerDown(real_, e.code, e.v);
          break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
          FingerMove(real_, e.code, e.v);
          break;
        case TouchPhase::Ended:
          FingerUp(real_, e.code, e.v, false);
          break;
        case TouchPhase::Canceled:
          FingerUp(real_, e.code, e.v, true);
          break;
      }
      break;
    case EvKind::Text:
      inputString_ += e.text;
      break;
    case EvKind::ReleaseAll:
      // Going through SetKey gives every held key and mouse button its up edge.
      for (int k = 1; k < kKeyCodeCount; ++k) SetKey(k, false);
      // Real fingers end as Canceled, emulated ones as Ended. FingerUp only marks entries and
      // erases none, so the loops stay valid.
      for (auto& [id, f] : real_) FingerUp(real_, id, f.position, true);
      for (auto& [id, f] : emulated_) FingerUp(emulated_, id, f.position, false);
      taps_.clear();
      // This queues in the pad state, whose NewFrame runs after the event loop, so the pads are
      // released in this same frame.
      pad_.ReleaseAll();
      break;
  }
}

void InputState::NewFrame(float dt) {
  down_.fill(false);
  up_.fill(false);
  mouseDelta_ = Vec2(0, 0);
  scrollDelta_ = Vec2(0, 0);
  inputString_.clear();
  // Must come before new events are applied: a finger that begins and lifts in this frame would
  // otherwise be marked ended at once, and its end would never be reported.
  StartFingerFrame(real_);
  StartFingerFrame(emulated_);

  // Taps seen pressed by the previous frame are released now, before anything new.
  for (auto it = taps_.begin(); it != taps_.end();) {
    if (it->armed) {
      Ev up{EvKind::Key};
      up.code = Index(it->key);
      Apply(up);
      it = taps_.erase(it);
    } else {
      ++it;
    }
  }
  std::vector<Ev> events;
  events.swap(queue_);
  for (const Ev& e : events) Apply(e);
  // Arming after the queue is applied leaves this frame's taps pressed until the next NewFrame.
  for (Tap& t : taps_) t.armed = true;
  pad_.NewFrame();

  touches_.clear();
  std::vector<Touch> emulated;
  // Emulated fingers are reported even when real touches win below, because reporting is what
  // moves their state on.
  ReportFingers(emulated_, true, emulated);
  ReportFingers(real_, false, touches_);
  if (touches_.empty() && touchEmulation_) touches_ = std::move(emulated);
  // With multi-touch off only the first touch is shown; the others are still tracked.
  if (!multiTouch_ && touches_.size() > 1) touches_.resize(1);

  auto smooth = [dt](float cur, float raw) {
    if (raw != 0) {
      // Reversing starts from 0 instead of running back: at 1 with the opposite key held and dt
      // 0.1, the value becomes -0.3, not 0.7. From rest, full deflection takes a third of a
      // second.
      if (cur * raw < 0) cur = 0;
      return MoveTowards(cur, raw, kAxisSensitivity * dt);
    }
    return MoveTowards(cur, 0, kAxisGravity * dt);
  };
  axisH_ = smooth(axisH_, RawAxisValue("Horizontal"));
  axisV_ = smooth(axisV_, RawAxisValue("Vertical"));
}

}  // namespace kc
