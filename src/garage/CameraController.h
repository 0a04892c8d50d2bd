// Follows the object tagged "Player" and turns back to the world's unrotated orientation.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class CameraController : public Component {
 public:
  EntityRef Target;           // found again every frame
  float FollowIntensity = 3;  // per second

  static void Describe(Schema<CameraController>& s);
  void Update() override;
};

}  // namespace kc
