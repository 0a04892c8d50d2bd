// Stops its 6 animators at once (Deactive(), from a button or an animation event).
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Animator;

class Deactive_Animator_6 : public Component {
 public:
  Ref<Animator> animator, animator1, animator2, animator3, animator4, animator5;

  static void Describe(Schema<Deactive_Animator_6>& s);
  void Deactive();
};

}  // namespace kc
