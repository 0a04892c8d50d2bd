// A zone that shows an object while the player's car is inside: shown when any part of
// the car (recognised by its root's "Player" tag) enters, hidden when one leaves.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class PlayerTriggerEnter : public Component {
 public:
  EntityRef obj;

  static void Describe(Schema<PlayerTriggerEnter>& s);
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
