// Shared logic of the animation drivers (anim and Anim2ControllOnline through
// TwoStateAnimDriver, anima3, anima4, anima5):
// the driver remembers one selected state in its flags and, every physics step, writes
// the animator's bools "anim1".."animN" so that exactly the selected one is true.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace kc {

class AnimStateDriver : public Component {
 public:
  Ref<Animator> animator;

  void FixedUpdate() override;

  // Number of states (2, 3, 4 or 7).
  virtual int StateCount() const = 0;
  // The flag of state k, 1-based.
  virtual bool& Flag(int k) = 0;

 protected:
  // Enables the animator and leaves only flag k set.
  void Select(int k);
  void ClearFlags();
  void SetAnimatorEnabled(bool on);
};

}  // namespace kc
