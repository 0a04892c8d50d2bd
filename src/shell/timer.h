// Loads a scene after a countdown of game time (a splash or intro scene). Paused game
// time (time scale 0) holds it.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kc {

class timer : public Component {
 public:
  float Countdown = 10;  // seconds of game time
  std::string LoadLevel;

  static void Describe(Schema<timer>& s);
  void Update() override;

 private:
  bool refused_ = false;  // the scene manager refused LoadLevel: asked once, not every frame
};

}  // namespace kc
