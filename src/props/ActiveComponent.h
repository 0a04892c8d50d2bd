// Switches a group of objects on and off. The police siren and the neon are switched
// only by the online calls.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class ActiveComponent : public Component {
 public:
  std::vector<EntityRef> Objects;
  EntityRef PoliceSiren;
  EntityRef Neon;

  static void Describe(Schema<ActiveComponent>& s);
  void ActiveOb();
  void DeactiveOb();
};

}  // namespace kc
