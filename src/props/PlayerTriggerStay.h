// A zone that keeps an object shown on every physics step the player's car (by its
// root's "Player" tag) spends inside, and hides it when the car leaves.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class PlayerTriggerStay : public Component {
 public:
  EntityRef obj;

  static void Describe(Schema<PlayerTriggerStay>& s);
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
