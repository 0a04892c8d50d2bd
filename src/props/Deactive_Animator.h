// Stops its animator at once (Deactive(), from a button or an animation event).
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Animator;

class Deactive_Animator : public Component {
 public:
  Ref<Animator> animator;

  static void Describe(Schema<Deactive_Animator>& s);
  void Deactive();
};

}  // namespace kc
