// Stops its 4 animators at once (Deactive(), from a button or an animation event).
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Animator;

class Deactive_Animator_4 : public Component {
 public:
  Ref<Animator> animator, animator1, animator2, animator3;

  static void Describe(Schema<Deactive_Animator_4>& s);
  void Deactive();
};

}  // namespace kc
