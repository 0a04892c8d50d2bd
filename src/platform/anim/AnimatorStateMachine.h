// The running state of one animator: parameter values, the current state and its time.
// Knows nothing of entities: the Animator component applies the current clip pose and
// sends the events this reports.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"

namespace kc {

class AnimatorStateMachine {
 public:
  AnimatorStateMachine() = default;
  explicit AnimatorStateMachine(std::shared_ptr<const AnimatorController> controller);

  const AnimatorController* controller() const { return controller_.get(); }
  // Replaces the controller and resets.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  // The default state from its start; every parameter back to its default.
  void Reset();

  // ---- parameters (false when the controller has no parameter of that name and kind) ----
  bool SetBool(std::string_view name, bool on);
  bool GetBool(std::string_view name, bool& out) const;
  bool SetTrigger(std::string_view name);
  bool ResetTrigger(std::string_view name);
  bool SetFloat(std::string_view name, float v);
  bool GetFloat(std::string_view name, float& out) const;
  bool SetInteger(std::string_view name, int v);
  bool GetInteger(std::string_view name, int& out) const;
  float ParamValue(int index) const { return values_[index]; }

  // Jumps to a state at a normalised time (0 its start, 1 its end). False when unknown.
  bool Play(std::string_view state, float normalizedTime = 0);
  void Play(int state, float normalizedTime);

  // Runs dt seconds of the animator's own time (scaled time times the animator's speed):
  // advances the current state, appends the events it passed (in time order), then takes
  // at most one transition whose conditions hold, consuming its triggers.
  void Advance(float dt, std::vector<const ClipEvent*>& fired);

  // ---- reading ----
  int currentState() const { return current_; }
  const AnimatorState* state() const;
  const std::string& stateName() const;
  bool IsInState(std::string_view name) const;
  float stateTime() const { return time_; }  // seconds since the state began (times its speed)
  // Time in the state over its length; runs past 1 (a looping state counts its loops).
  float normalizedTime() const;
  // Where the current state's clip is sampled (seconds into the clip).
  float ClipTime() const;
  // Transitions taken since the last Reset (for tests and the console).
  int transitionCount() const { return transitionCount_; }

 private:
  int FindParam(std::string_view name, AnimatorParamType type) const;
  float StateDuration(int state) const;
  bool Passes(const AnimatorTransition& t, float prevNorm, float nowNorm, bool inclusive) const;
  void Enter(int state, float normalizedTime);
  void CollectEvents(float from, float to, bool inclusive, std::vector<const ClipEvent*>& fired) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;
  int current_ = -1;
  float time_ = 0;
  bool entering_ = false;  // the next window includes the state's start time
  int transitionCount_ = 0;
};

}  // namespace kc
