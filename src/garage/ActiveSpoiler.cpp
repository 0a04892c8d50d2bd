/*
 * Turns Active and Deactive into a pair of opposing animator triggers, looking the animator up
 * when it is first needed.
 */
#include "garage/ActiveSpoiler.h"

namespace kc {

void ActiveSpoiler::Describe(Schema<ActiveSpoiler>& s) {
  s.Op("Active", &ActiveSpoiler::Active);
  s.Op("Deactive", &ActiveSpoiler::Deactive);
}
KC_COMPONENT(ActiveSpoiler);

void ActiveSpoiler::Start() { animator_ = GetComponent<Animator>(); }

// The brakes may call before Start has run.
Animator* ActiveSpoiler::animator() {
  if (!animator_) animator_ = GetComponent<Animator>();
  return animator_.get();
}

void ActiveSpoiler::Active() {
  if (Animator* a = animator()) {
    a->SetTrigger("RearOpen");
    // Drops a close request still waiting in the animator, which could otherwise lower the spoiler
    // again.
    a->ResetTrigger("RearClose");
  }
}

void ActiveSpoiler::Deactive() {
  if (Animator* a = animator()) {
    a->ResetTrigger("RearOpen");
    a->SetTrigger("RearClose");
  }
}

}  // namespace kc
