// Hides a list of objects `Time` seconds of game time after each Deactive() (every call
// waits on its own; none cancels another).
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class TimeDeactivatorFloat : public Component {
 public:
  std::vector<EntityRef> Objects;
  int Time = 0;  // seconds

  static void Describe(Schema<TimeDeactivatorFloat>& s);
  void Deactive();

 private:
  Routine HideLater(float seconds);
};

}  // namespace kc
