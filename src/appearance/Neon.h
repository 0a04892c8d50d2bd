// Restarts a neon object when the car starts (switching it off and on again restarts the
// effects on it).
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Neon : public Component {
 public:
  EntityRef neon;

  static void Describe(Schema<Neon>& s);
  void Start() override;
};

}  // namespace kc
