// A kill volume: the player's car (the root tagged "Player" of a collider inside it) is
// removed.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Collider;

class WaterPlayerDestroyer : public Component {
 public:
  EntityRef PlayerToDestroy;  // the object it removed last

  static void Describe(Schema<WaterPlayerDestroyer>& s);
  void OnTriggerStay(Collider& other) override;
};

}  // namespace kc
