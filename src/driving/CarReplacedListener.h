// Told by the car spawner after every fix and repair, when the player's car has been
// replaced by a fresh copy: the weather controller (on the spawner's WeatherManager
// object) implements it to find the new car's wheel spray.
#pragma once

namespace kc {

class CarReplacedListener {
 public:
  virtual ~CarReplacedListener() = default;
  // Looks for the new car's wheel spray again (after a wait of its own).
  virtual void ReFindWheelSplash() = 0;
};

}  // namespace kc
