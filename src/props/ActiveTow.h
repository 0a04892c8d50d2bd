// Shows a trailer object when anything enters its zone (nothing hides it again).
#pragma once

#include "platform/core/Component.h"

namespace kc {

class ActiveTow : public Component {
 public:
  EntityRef Trailer;

  static void Describe(Schema<ActiveTow>& s);
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace kc
