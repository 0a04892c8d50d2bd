// The three-state animation driver.
#pragma once

#include "props/AnimStateDriver.h"

namespace kc {

class anima3 : public AnimStateDriver {
 public:
  bool anim1 = false;
  bool anim2 = false;
  bool anim3 = false;

  static void Describe(Schema<anima3>& s);
  void Start() override;
  void Anim1() { Select(1); }
  void Anim2() { Select(2); }
  void Anim3() { Select(3); }
  // Animation off: what the online call "Animatoroff" runs.
  void AnimationOff();

  int StateCount() const override { return 3; }
  bool& Flag(int k) override;
};

}  // namespace kc
