// The seven-state animation driver of the garage cars.
#pragma once

#include "props/AnimStateDriver.h"

namespace kc {

// Presents seven named flags to the base class as numbered states, Anim1 to Anim7 handing 1 to 7
// to Select.
class anima5 : public AnimStateDriver {
 public:
  bool anim1 = false;
  bool anim2 = false;
  bool anim3 = false;
  bool anim4 = false;
  bool anim5 = false;
  bool anim6 = false;
  bool anim7 = false;

  static void Describe(Schema<anima5>& s);
  void Start() override;
  void Anim1() { Select(1); }
  void Anim2() { Select(2); }
  void Anim3() { Select(3); }
  void Anim4() { Select(4); }
  void Anim5() { Select(5); }
  void Anim6() { Select(6); }
  void Anim7() { Select(7); }

  // Has to match the cases in Flag: an eighth state needs a member, an operation, a case there and
  // a count of 8.
  int StateCount() const override { return 7; }
  bool& Flag(int k) override;
};

}  // namespace kc
