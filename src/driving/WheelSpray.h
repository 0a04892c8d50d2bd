// The spray that a car's wheels throw on a wet road, as the car spawner's relays switch
// it (the weather controller calls them when rain starts and stops). The wet-wheels
// component on the car templates implements it; a car without one is skipped.
#pragma once

namespace kc {

class WheelSpray {
 public:
  virtual ~WheelSpray() = default;
  // Sets the car's active flag (the road is wet for it: it sprays while fast enough),
  // then switches the spray on or off with the same value.
  virtual void SetSplashActive(bool active) = 0;
};

}  // namespace kc
