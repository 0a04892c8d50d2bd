// The two-state animation driver for objects without a network view; locally the same as anim.
#pragma once

#include "props/AnimStateDriver.h"

namespace kc {

class Anim2ControllOnline : public AnimStateDriver {
 public:
  bool anim1 = false;
  bool anim2 = false;

  static void Describe(Schema<Anim2ControllOnline>& s);
  void Start() override;
  void Anim1() { Select(1); }
  void Anim2() { Select(2); }

  int StateCount() const override { return 2; }
  bool& Flag(int k) override;
};

}  // namespace kc
