/*
 * Holds an animator's place in its controller and moves it forward in time. Parameter values of
 * every kind are floats in values_, at the same index as the controller's parameters, so
 * conditions read them directly. Advance moves the time, collects the clip events in the window it
 * crossed, then tests transitions with Passes and switches with Enter. The entering_ flag tells
 * the first Advance after a Reset or Play to include the start of its window. Without a controller
 * current_ stays -1 and the setters return false.
 */
#include "platform/anim/AnimatorStateMachine.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kc {

namespace {
// stateName returns a reference, so the "no state" answer needs a string that outlives the call.
const std::string kNoState;
}  // namespace

AnimatorStateMachine::AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

void AnimatorStateMachine::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Reset();
}

// Clears everything before the early return, so a machine without a controller is left with no
// state instead of a stale index. Entering the default state does not count as a transition.
void AnimatorStateMachine::Reset() {
  values_.clear();
  current_ = -1;
  time_ = 0;
  entering_ = false;
  transitionCount_ = 0;
  if (!controller_) return;
  for (const AnimatorParam& p : controller_->parameters) values_.push_back(p.defaultValue);
  if (!controller_->states.empty()) Enter(controller_->defaultState, 0);
}

// A parameter of another type is treated like an unknown one: SetBool on a float parameter returns
// false and changes nothing.
int AnimatorStateMachine::FindParam(std::string_view name, AnimatorParamType type) const {
  if (!controller_) return -1;
  int i = controller_->FindParam(name);
  if (i < 0 || controller_->parameters[i].type != type) return -1;
  return i;
}

bool AnimatorStateMachine::SetBool(std::string_view name, bool on) {
  int i = FindParam(name, AnimatorParamType::Bool);
  if (i < 0) return false;
  values_[i] = on ? 1.0f : 0.0f;
  return true;
}

bool AnimatorStateMachine::GetBool(std::string_view name, bool& out) const {
  int i = FindParam(name, AnimatorParamType::Bool);
  if (i < 0) return false;
  out = values_[i] != 0;
  return true;
}

// The trigger stays set over as many frames as it takes until a transition that tests it is taken,
// or until ResetTrigger or Reset.
bool AnimatorStateMachine::SetTrigger(std::string_view name) {
  int i = FindParam(name, AnimatorParamType::Trigger);
  if (i < 0) return false;
  values_[i] = 1;
  return true;
}

bool AnimatorStateMachine::ResetTrigger(std::string_view name) {
  int i = FindParam(name, AnimatorParamType::Trigger);
  if (i < 0) return false;
  values_[i] = 0;
  return true;
}

bool AnimatorStateMachine::SetFloat(std::string_view name, float v) {
  int i = FindParam(name, AnimatorParamType::Float);
  if (i < 0) return false;
  values_[i] = v;
  return true;
}

bool AnimatorStateMachine::GetFloat(std::string_view name, float& out) const {
  int i = FindParam(name, AnimatorParamType::Float);
  if (i < 0) return false;
  out = values_[i];
  return true;
}

// Stored as a float, which holds whole numbers exactly only up to 16777216; 16777217 would read
// back as 16777216.
bool AnimatorStateMachine::SetInteger(std::string_view name, int v) {
  int i = FindParam(name, AnimatorParamType::Int);
  if (i < 0) return false;
  values_[i] = static_cast<float>(v);
  return true;
}

bool AnimatorStateMachine::GetInteger(std::string_view name, int& out) const {
  int i = FindParam(name, AnimatorParamType::Int);
  if (i < 0) return false;
  out = static_cast<int>(values_[i]);
  return true;
}

bool AnimatorStateMachine::Play(std::string_view state, float normalizedTime) {
  if (!controller_) return false;
  int s = controller_->FindState(state);
  if (s < 0) return false;
  Play(s, normalizedTime);
  return true;
}

void AnimatorStateMachine::Play(int state, float normalizedTime) {
  if (!controller_ || state < 0 || state >= static_cast<int>(controller_->states.size())) return;
  // Negative, infinite and NaN times start the state at 0. Times above 1 are kept: 2.5 puts a
  // looping state halfway through its third loop.
  Enter(state, std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f);
}

const AnimatorState* AnimatorStateMachine::state() const {
  if (!controller_ || current_ < 0) return nullptr;
  return &controller_->states[current_];
}

const std::string& AnimatorStateMachine::stateName() const {
  const AnimatorState* s = state();
  return s ? s->name : kNoState;
}

bool AnimatorStateMachine::IsInState(std::string_view name) const {
  const AnimatorState* s = state();
  return s && s->name == name;
}

float AnimatorStateMachine::StateDuration(int state) const {
  const AnimatorState& s = controller_->states[state];
  // An empty state lasts one second, so exit times still mean something.
  return s.clip ? s.clip->Duration() : 1.0f;
}

// Relies on the clip's duration not being 0, as do the fmod in ClipTime and the divisions in
// Advance.
float AnimatorStateMachine::normalizedTime() const {
  if (current_ < 0) return 0;
  return time_ / StateDuration(current_);
}

// A looping clip wraps: 2.5 seconds into a 1 second clip samples at 0.5. Otherwise the sample
// stays at the clip's end while the state's time runs on, which exit times above 1 depend on.
float AnimatorStateMachine::ClipTime() const {
  const AnimatorState* s = state();
  if (!s || !s->clip) return 0;
  float len = s->clip->Duration();
  if (s->loop) return std::fmod(time_, len);
  return std::min(time_, s->clip->length);
}

void AnimatorStateMachine::Enter(int state, float normalizedTime) {
  current_ = state;
  time_ = normalizedTime * StateDuration(state);
  entering_ = true;
}

void AnimatorStateMachine::CollectEvents(float from, float to, bool inclusive,
                                         std::vector<const ClipEvent*>& fired) const {
  const AnimatorState* s = state();
  if (s && s->clip) s->clip->EventsBetween(from, to, inclusive, s->loop, fired);
}

bool AnimatorStateMachine::Passes(const AnimatorTransition& t, float prevNorm, float nowNorm,
                                  bool inclusive) const {
  // Without this an any-state transition on a bool would re-enter its own target, and restart the
  // clip, on every frame the bool stays true.
  if (t.from < 0 && t.to == current_ && !t.canTransitionToSelf) return false;
  for (const AnimatorCondition& c : t.conditions) {
    float v = values_[c.param];
    bool ok = false;
    switch (c.mode) {
      case AnimatorCondition::Mode::If:
        ok = v != 0;
        break;
      case AnimatorCondition::Mode::IfNot:
        ok = v == 0;
        break;
      case AnimatorCondition::Mode::Greater:
        ok = v > c.threshold;
        break;
      case AnimatorCondition::Mode::Less:
        ok = v < c.threshold;
        break;
      case AnimatorCondition::Mode::Equals:
        ok = v == c.threshold;
        break;
      case AnimatorCondition::Mode::NotEqual:
        ok = v != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  if (!t.hasExitTime) return true;
  const AnimatorState& s = controller_->states[current_];
  // With an exit time of 0.75, a step from 1.6 to 1.8 gives 0.85 and 1.05; the whole part grows
  // from 0 to 1, so the exit time was passed. If the conditions fail in that step, the next chance
  // is at 2.75. An inclusive step also accepts a start exactly on the exit time.
  if (s.loop && t.exitTime < 1) {
    // Checked once per loop, as the state's time passes the exit time.
    double lo = prevNorm - t.exitTime, hi = nowNorm - t.exitTime;
    return inclusive ? std::ceil(lo) <= std::floor(hi) && hi >= 0
                     : std::floor(hi) > std::floor(lo) && hi >= 0;
  }
  // Once reached this stays true, so the transition can wait here for its conditions. An exit time
  // of 2 on a looping state means after two full loops.
  return nowNorm >= t.exitTime;
}

void AnimatorStateMachine::Advance(float dt, std::vector<const ClipEvent*>& fired) {
  if (!controller_ || current_ < 0) return;
  const AnimatorState& s = controller_->states[current_];
  float step = dt * s.speed;
  // An infinite or NaN step would spoil the time for good, so it counts as no time.
  if (!std::isfinite(step)) step = 0;
  float from = time_;
  float to = std::max(0.0f, time_ + step);
  bool inclusive = entering_;
  // Must come before any Enter, because CollectEvents reads the current state. Time running
  // backwards fires no events.
  if (to >= from) CollectEvents(from, to, inclusive, fired);
  time_ = to;
  entering_ = false;

  float len = StateDuration(current_);
  float prevNorm = from / len, nowNorm = to / len;
  auto tryList = [&](const std::vector<int>& list) {
    // The first transition that passes wins. Only its own triggers are cleared; other triggers
    // stay set for later.
    for (int i : list) {
      const AnimatorTransition& t = controller_->transitions[i];
      if (!Passes(t, prevNorm, nowNorm, inclusive)) continue;
      for (const AnimatorCondition& c : t.conditions)
        if (controller_->parameters[c.param].type == AnimatorParamType::Trigger) values_[c.param] = 0;
      Enter(t.to, t.offset);
      ++transitionCount_;
      // Events at the very start of the new state happen in the frame it is entered.
      CollectEvents(time_, time_, true, fired);
      // The start events were reported just above; leaving the flag set would report them again in
      // the next Advance.
      entering_ = false;
      return true;
    }
    return false;
  };
  // The state's own list is tried only when no any-state transition was taken, so s is still the
  // current state. The new state's transitions wait for the next Advance, and time past the exit
  // point is not carried over.
  if (!tryList(controller_->anyStateTransitions)) tryList(s.transitions);
}

}  // namespace kc
