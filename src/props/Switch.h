// Cycles through a list of objects (cameras, mostly): NextCamera() shows the next one,
// wrapping to the first after the last, and hides all the others.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class Switch : public Component {
 public:
  std::vector<EntityRef> objects;
  int m_CurrentActiveObject = 0;

  static void Describe(Schema<Switch>& s);
  void NextCamera();
};

}  // namespace kc
