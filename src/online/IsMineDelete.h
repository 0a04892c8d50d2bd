// On a networked car template: on every copy but the owner's, the owner-only objects of
// the template (its HUD, its cameras) are destroyed as soon as the copy is created.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class NetworkView;

class IsMineDelete : public Component {
 public:
  Ref<NetworkView> pv;  // the car's view (unset: the one on this object)
  std::vector<EntityRef> gameObjectsToDelete;

  static void Describe(Schema<IsMineDelete>& s);
  void OnCreate() override;
};

}  // namespace kc
