// A volume where a car can get stuck: while a collider tagged "Player" stays inside, a
// countdown runs at half the speed of game time and shows on a panel; when it passes
// zero the car is put back on the respawn point. Leaving the volume re-arms it to 10.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Collider;
class Text;

class TimeRespawn : public Component {
 public:
  EntityRef player;     // the car root that was last moved
  float timeLeft = 5;   // countdown in display units (two seconds of game time each)
  Ref<Text> startText;  // shows the countdown
  EntityRef TimeObj;    // the countdown panel
  EntityRef respawnPoint;

  static void Describe(Schema<TimeRespawn>& s);
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace kc
