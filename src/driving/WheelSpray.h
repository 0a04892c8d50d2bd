// The spray that a car's wheels throw on a wet road, as the car spawner's relays switch
// it (the weather controller calls them when rain starts and stops). The wet-wheels
// component on the car templates implements it; a car without one is skipped.
#pragma once

namespace kc {

class WheelSpray {
 public:
  virtual ~WheelSpray() = default;
  virtual void SetSplashState(bool on) = 0;
};

}  // namespace kc
