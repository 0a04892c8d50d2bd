// A flat sprite that always faces the screen: every frame it takes the world rotation of
// the main camera.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class BilboardRender : public Component {
 public:
  static void Describe(Schema<BilboardRender>& s);
  void LateUpdate() override;
};

}  // namespace kc
