// Turns its object smoothly towards a target, every physics step.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class LookTarget : public Component {
 public:
  EntityRef Target;
  float SmoothTime = 3;  // per second

  static void Describe(Schema<LookTarget>& s);
  void FixedUpdate() override;
};

}  // namespace kc
