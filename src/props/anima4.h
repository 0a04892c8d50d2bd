// The four-state animation driver (cabriolet trunks).
#pragma once

#include "props/AnimStateDriver.h"

namespace kc {

// Each operation passes its state number to the base class's Select, while StateCount and Flag
// tell the base how many flags there are and where each one lives.
class anima4 : public AnimStateDriver {
 public:
  bool anim1 = false;
  bool anim2 = false;
  bool anim3 = false;
  bool anim4 = false;

  static void Describe(Schema<anima4>& s);
  void Start() override;
  void Anim1() { Select(1); }
  void Anim2() { Select(2); }
  void Anim3() { Select(3); }
  void Anim4() { Select(4); }

  int StateCount() const override { return 4; }
  bool& Flag(int k) override;
};

}  // namespace kc
