// The two-state animation driver for objects without a network view; locally the same as anim.
#pragma once

#include "props/TwoStateAnimDriver.h"

namespace kc {

class Anim2ControllOnline : public TwoStateAnimDriver {
 public:
  static void Describe(Schema<Anim2ControllOnline>& s);
};

}  // namespace kc
