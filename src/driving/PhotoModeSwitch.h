// How the driving HUD reaches the photo mode: the photo-mode component on the scene's
// "DriveCanvas" implements it; the car's photo button (CarFinderComponents) calls it.
#pragma once

namespace kc {

class PhotoModeSwitch {
 public:
  virtual ~PhotoModeSwitch() = default;
  virtual void PhotomodeON() = 0;
};

}  // namespace kc
