// Stops its 7 animators at once (Deactive(), from a button or an animation event).
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Animator;

class Deactive_Animator_7 : public Component {
 public:
  Ref<Animator> animator, animator1, animator2, animator3, animator4, animator5, animator6;

  static void Describe(Schema<Deactive_Animator_7>& s);
  void Deactive();
};

}  // namespace kc
