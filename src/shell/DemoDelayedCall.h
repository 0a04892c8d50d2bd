// Demo scene: schedules its own operation "Fire" by name when it starts.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class DemoDelayedCall : public Component {
 public:
  float Delay = 1.0f;  // seconds of game time
  bool Fired = false;

  static void Describe(Schema<DemoDelayedCall>& s);
  void Start() override;
  void Fire();
};

}  // namespace kc
