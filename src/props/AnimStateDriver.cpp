/*
 * Turns a one-of-N selection, held in flags the subclass supplies, into animator bools on the next
 * physics step.
 */
#include "props/AnimStateDriver.h"

#include <string>

namespace kc {

void AnimStateDriver::Select(int k) {
  SetAnimatorEnabled(true);
  for (int i = 1; i <= StateCount(); ++i) Flag(i) = (i == k);
}

void AnimStateDriver::ClearFlags() {
  for (int i = 1; i <= StateCount(); ++i) Flag(i) = false;
}

void AnimStateDriver::SetAnimatorEnabled(bool on) {
  if (Animator* a = animator.get()) a->SetEnabled(on);
}

void AnimStateDriver::FixedUpdate() {
  Animator* a = animator.get();
  if (!a) return;
  const int n = StateCount();
  // With no flag set nothing is written, so the animator keeps its last bools.
  for (int k = 1; k <= n; ++k) {
    if (!Flag(k)) continue;
    for (int i = 1; i <= n; ++i) a->SetBool("anim" + std::to_string(i), i == k);
  }
}

}  // namespace kc
