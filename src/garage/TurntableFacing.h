// Turns the turntable so that one end of the car faces the camera: while facing, the
// turntable glides to the yaw asked for (degrees about the vertical axis, 0 the car's
// front along +z) and holds it against its own turning; Release lets it turn freely again.
// The body shop uses it so the part being changed is in view.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class TurntableFacing : public Component {
 public:
  float Speed = 4;  // per second: the share of the remaining angle closed each second
  bool Facing = false;
  float Yaw = 0;  // degrees

  static void Describe(Schema<TurntableFacing>& s);
  void LateUpdate() override;

  void Face(float yaw);
  void Release();
};

}  // namespace kc
