// Hides a list of objects one second of game time after each Deactive() (every call
// waits on its own; none cancels another).
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class TimeDeactivator : public Component {
 public:
  std::vector<EntityRef> Objects;

  static void Describe(Schema<TimeDeactivator>& s);
  void Deactive();

 private:
  Routine HideLater(float seconds);
};

}  // namespace kc
