// Switches the lights of a traffic car; called by events set in the scene.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class AICarLights : public Component {
 public:
  EntityRef CarLights;

  static void Describe(Schema<AICarLights>& s);
  void TurnOnLights();
  void TurnOffLights();
};

}  // namespace kc
