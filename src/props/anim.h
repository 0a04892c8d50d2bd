// The two-state animation driver (doors, trunks, pop-up headlights).
#pragma once

#include "props/AnimStateDriver.h"

namespace kc {

class anim : public AnimStateDriver {
 public:
  bool anim1 = false;
  bool anim2 = false;

  static void Describe(Schema<anim>& s);
  void Start() override;
  void Anim1() { Select(1); }
  void Anim2() { Select(2); }

  int StateCount() const override { return 2; }
  bool& Flag(int k) override;
};

}  // namespace kc
