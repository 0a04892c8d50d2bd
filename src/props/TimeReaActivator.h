// Restarts a list of objects: each is deactivated and activated again, in list order, so
// that its components start up anew. Runs one second after the component starts, and at
// once on Ractivator().
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class TimeReaActivator : public Component {
 public:
  std::vector<EntityRef> Objects;

  static void Describe(Schema<TimeReaActivator>& s);
  void Start() override;
  void Ractivator();
};

}  // namespace kc
