// Fixes the frame rate: when its object is created, vertical sync goes off and the window
// paces frames to 60 per second.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class fps : public Component {
 public:
  static constexpr int kTargetFrameRate = 60;

  static void Describe(Schema<fps>& s);
  void OnCreate() override;
};

}  // namespace kc
