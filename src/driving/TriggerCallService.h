// A service point's trigger volume: while the player's car stands in it the spawner shows
// the service button and keeps the car's pose (where a fix puts the new car); when the
// car leaves, the button goes and a new fix is allowed.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Collider;

class TriggerCallService : public Component {
 public:
  EntityRef ServiceManager;  // carries the scene's CarSpawner

  static void Describe(Schema<TriggerCallService>& s);
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
