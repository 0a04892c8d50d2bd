// The two-state animation driver (open/closed, up/down) that `anim` and its online twin
// `Anim2ControllOnline` both are: the fields animator, anim1 and anim2 and the operations
// Anim1 and Anim2. At start the animator is disabled and both flags cleared.
#pragma once

#include "props/AnimStateDriver.h"

namespace kc {

class TwoStateAnimDriver : public AnimStateDriver {
 public:
  bool anim1 = false;
  bool anim2 = false;

  // The derived components' Describe inherit this one.
  static void Describe(Schema<TwoStateAnimDriver>& s);
  void Start() override;
  void Anim1() { Select(1); }
  void Anim2() { Select(2); }

  int StateCount() const override { return 2; }
  bool& Flag(int k) override { return k == 2 ? anim2 : anim1; }
};

}  // namespace kc
