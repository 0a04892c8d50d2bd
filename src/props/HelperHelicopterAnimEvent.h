// On the helicopter's animated model: the animation's two events, forwarded to the
// HelperHelicopter on `HelicopterCore` (the jump to the drop point, then the release).
#pragma once

#include "platform/core/Component.h"

namespace kc {

class HelperHelicopterAnimEvent : public Component {
 public:
  EntityRef HelicopterCore;  // carries the HelperHelicopter

  static void Describe(Schema<HelperHelicopterAnimEvent>& s);
  void CallTeleport();
  void CallReactive();
};

}  // namespace kc
