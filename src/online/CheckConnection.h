// The offline notice of the online scene: shown when it starts if the device has no
// network link, hidden otherwise. Nothing is retried.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class CheckConnection : public Component {
 public:
  EntityRef OfflineNotify;

  static void Describe(Schema<CheckConnection>& s);
  void Start() override;
};

}  // namespace kc
