// A zone that shows an object while a collider whose own object is tagged "Player" is
// inside (a wheel or a part of the car without the tag does not count): shown on enter,
// hidden on leave.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class OnPlayerTrubenie : public Component {
 public:
  EntityRef obj;

  static void Describe(Schema<OnPlayerTrubenie>& s);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
