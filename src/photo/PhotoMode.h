// Photo mode, on the driving scene's "DriveCanvas": swaps the driving camera for the photo
// camera that orbits the car, pauses all sound, freezes and thaws the game, and picks one
// of six post-processing filters for the photo camera's picture. Leaving photo mode
// brings back the driving camera, the sound, the HUD and the time scale photo mode found.
#pragma once

#include <array>
#include <memory>

#include "driving/PhotoModeSwitch.h"
#include "platform/core/Component.h"

namespace kc {

class Camera;
class PostProcessProfile;

class PhotoMode : public Component, public PhotoModeSwitch {
 public:
  static constexpr int kFilters = 6;

  EntityRef Camera;       // the driving camera object
  EntityRef PhotoCamera;  // carries the PhotoCamera and the post-processing effect
  Ref<kc::Camera> SkyCameraPhoto;
  Ref<kc::Camera> SkyCamera;
  EntityRef ButtonON;
  EntityRef ButtonOFF;
  EntityRef FiltersPanel;
  std::array<std::shared_ptr<PostProcessProfile>, kFilters> filters;  // Filter1 .. Filter6

  static void Describe(Schema<PhotoMode>& s);

  void PhotomodeON() override;
  void PhotoModeOFF();
  void Pause();
  void Resume();
  void EnablePostProccesing();
  void FilterSwitchet(int NumFilter);

  bool isOn() const { return on_; }

 private:
  bool on_ = false;
  float timeScaleBefore_ = 1;  // the game's time scale when photo mode came on
};

}  // namespace kc
