// The two-state animation driver (doors, trunks, pop-up headlights).
#pragma once

#include "props/TwoStateAnimDriver.h"

namespace kc {

class anim : public TwoStateAnimDriver {
 public:
  static void Describe(Schema<anim>& s);
};

}  // namespace kc
