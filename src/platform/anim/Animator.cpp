/*
 * Drives an entity from a state machine: callers set named parameters or ask for a state, and each
 * frame Animate advances the machine, writes the current state's clip to the entity and sends the
 * events passed. The methods that use the machine for callers go through Bind first, so a
 * controller assigned to the field later is in place before the machine is read or changed. Names
 * the machine does not know end in a warning, not a failure.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/anim/AnimatorSystem.h"
#include "platform/core/World.h"

namespace kc {

void Animator::Describe(Schema<Animator>& s) {
  s.Field("controller", &Animator::controller);
  s.Field("speed", &Animator::speed);
  s.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
  s.Field("unscaledTime", &Animator::unscaledTime);
  s.Op("SetBool", &Animator::SetBool);
  s.Op("SetTrigger", &Animator::SetTrigger);
  s.Op("ResetTrigger", &Animator::ResetTrigger);
  s.Op("SetFloat", &Animator::SetFloat);
  s.Op("SetInteger", &Animator::SetInteger);
  s.Op("Play", &Animator::PlayFromStart);
  // This is the full form, with layer and normalised time.
  s.Op("PlayAt", &Animator::Play);
}
KC_COMPONENT(Animator);

void Animator::Bind() {
  // Makes the call cheap enough to repeat before each use; work is done only when the field points
  // to another controller.
  if (bound_ == controller) return;
  bound_ = controller;
  machine_.SetController(bound_);
  applier_.Clear();
}

void Animator::OnEnable() {
  world().System<AnimatorSystem>().Add(this);
  Bind();
  // The first enable has nothing to rewind. Later ones start the machine afresh unless the state
  // is to survive being disabled.
  if (enabledBefore_ && !keepStateOnDisable) machine_.Reset();
  enabledBefore_ = true;
}

void Animator::OnDisable() {
  if (AnimatorSystem* s = world().FindSystem<AnimatorSystem>()) s->Remove(this);
}

void Animator::Warn(const std::string& what, const std::string& name) {
  // Game code may repeat a bad call each frame, so a pair of kind and name, such as
  // "trigger|Open", is logged once per component, even if the controller changes.
  std::string key = what + "|" + name;
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  std::string ctl = controller ? controller->Describe() : std::string("no controller");
  world().log().Warning("Animator on " + EntityPathOf(&entity()) + " (" + ctl + "): no " + what + " \"" +
                        name + "\"");
}

void Animator::SetBool(const std::string& name, bool value) {
  Bind();
  if (!machine_.SetBool(name, value)) Warn("bool parameter", name);
}

bool Animator::GetBool(const std::string& name) {
  Bind();
  bool v = false;
  if (!machine_.GetBool(name, v)) Warn("bool parameter", name);
  return v;
}

void Animator::SetTrigger(const std::string& name) {
  Bind();
  if (!machine_.SetTrigger(name)) Warn("trigger", name);
}

void Animator::ResetTrigger(const std::string& name) {
  Bind();
  if (!machine_.ResetTrigger(name)) Warn("trigger", name);
}

void Animator::SetFloat(const std::string& name, float value) {
  Bind();
  if (!machine_.SetFloat(name, value)) Warn("float parameter", name);
}

float Animator::GetFloat(const std::string& name) {
  Bind();
  float v = 0;
  if (!machine_.GetFloat(name, v)) Warn("float parameter", name);
  return v;
}

void Animator::SetInteger(const std::string& name, int value) {
  Bind();
  if (!machine_.SetInteger(name, value)) Warn("int parameter", name);
}

int Animator::GetInteger(const std::string& name) {
  Bind();
  int v = 0;
  if (!machine_.GetInteger(name, v)) Warn("int parameter", name);
  return v;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  Bind();
  // There is one machine and so no upper layers; 0 and negative numbers both mean that machine.
  if (layer > 0) {
    Warn("layer", std::to_string(layer));
    return;
  }
  if (!machine_.Play(state, normalizedTime)) {
    Warn("state", state);
    return;
  }
  // At once, so that a pose asked for just before disabling the animator shows.
  if (IsActiveAndEnabled()) ApplyPose();
}

const std::string& Animator::currentStateName() {
  // Binding may swap the controller, which is why this and the other getters are not const.
  Bind();
  return machine_.stateName();
}

bool Animator::IsInState(const std::string& state) {
  Bind();
  return machine_.IsInState(state);
}

float Animator::normalizedTime() {
  Bind();
  return machine_.normalizedTime();
}

const AnimatorStateMachine& Animator::machine() {
  Bind();
  return machine_;
}

void Animator::ApplyPose() {
  const AnimatorState* s = machine_.state();
  // A state without a clip leaves the entity as it stands.
  if (s && s->clip) applier_.Apply(entity(), *s->clip, machine_.ClipTime());
}

void Animator::Animate(float scaledDelta, float unscaledDelta) {
  Bind();
  // At speed 1.5 a frame of 0.02 s advances the machine by 0.03 s; speed 0 freezes it.
  float dt = (unscaledTime ? unscaledDelta : scaledDelta) * speed;
  std::vector<const ClipEvent*> fired;
  machine_.Advance(dt, fired);
  ApplyPose();
  // Sent last, so that the operations called find the entity already in this frame's pose.
  ClipApplier::SendEvents(entity(), fired);
}

}  // namespace kc
