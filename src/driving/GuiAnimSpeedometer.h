// A two-state animator driver for the speedometer's GUI: Anim1/Anim2 choose the state and
// every physics step writes the animator's bools "anim1"/"anim2" to match.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

namespace kc {

class GuiAnimSpeedometer : public Component {
 public:
  Ref<Animator> animator;
  bool anim1 = false;
  bool anim2 = false;

  static void Describe(Schema<GuiAnimSpeedometer>& s);
  void Start() override;
  void FixedUpdate() override;
  void Anim1();
  void Anim2();
};

}  // namespace kc
