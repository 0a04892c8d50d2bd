// Plays an AnimatorController on its entity: parameters set by the game pick states by the
// controller's transitions, and the current state's clip drives the entity and its
// children every frame while the animator is enabled (see AnimatorSystem for when).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateMachine.h"
#include "platform/anim/ClipApplier.h"
#include "platform/core/Component.h"

namespace kc {

class Animator : public Component {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;  // multiplies the animator's time; 0 holds the current pose
  // Off (the default): disabling the animator or its entity and enabling it again starts
  // over from the default state with every parameter at its default.
  bool keepStateOnDisable = false;
  // Runs on real time instead of scaled game time (menus that animate while paused).
  bool unscaledTime = false;

  static void Describe(Schema<Animator>& s);
  void OnEnable() override;
  void OnDisable() override;

  // ---- parameters: an unknown name writes one log line and changes nothing ----
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name);
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name);

  // Jumps to a state (layer 0 is the only layer) at a normalised time: 0 its start, 1 its
  // end. The pose is applied at once.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
  void PlayFromStart(const std::string& state) { Play(state); }

  const std::string& currentStateName();
  bool IsInState(const std::string& state);
  float normalizedTime();
  const AnimatorStateMachine& machine();

  // One frame of animation; the AnimatorSystem calls it after Update.
  void Animate(float scaledDelta, float unscaledDelta);

 private:
  void Bind();
  void Warn(const std::string& what, const std::string& name);
  void ApplyPose();

  AnimatorStateMachine machine_;
  ClipApplier applier_;
  std::shared_ptr<const AnimatorController> bound_;
  bool enabledBefore_ = false;
  std::vector<std::string> warned_;
};

}  // namespace kc
