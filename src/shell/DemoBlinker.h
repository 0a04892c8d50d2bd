// Demo scene: blinks its target on and off with a routine.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class DemoBlinker : public Component {
 public:
  EntityRef Target;
  float Interval = 0.5f;  // seconds of game time between toggles
  int Blinks = 0;         // toggles so far

  static void Describe(Schema<DemoBlinker>& s);
  void Start() override;
  void StopBlinking();
  Routine Blink();

 private:
  RoutineHandle routine_;
};

}  // namespace kc
