// The garage kit's settings screen: the "Bloom" switch (the kit's own option, which the
// cameras' bloom reads every frame) and the picture and sound settings a player looks for
// in the garage, kept under the very keys and values the options screens use: graphics
// quality ("GraphicSet" 0..3), post-processing ("PostSet"), car shadows ("CarShadowSet"),
// speed units ("UnitsIndicator") and the music volume ("MusicVolume", 0..1). What the
// engine applies at once (the quality level, the units) the scene hands on through the
// events, to the options component that applies them.
//
// A stored value outside its list is shown as its default, logged once and stored again
// as that default.
#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/kit/WorkshopScreen.h"

namespace kc {

class Slider;

class SettingsScreen : public WorkshopScreen {
 public:
  std::vector<EntityRef> BloomIndicators;    // [off, on]
  std::vector<EntityRef> QualityIndicators;  // one per level, 0..3
  std::vector<EntityRef> PostIndicators;     // [off, on]
  std::vector<EntityRef> ShadowIndicators;   // [off, on]
  std::vector<EntityRef> UnitIndicators;     // [km/h, mph]
  Ref<Slider> MusicVolumeSlider;
  Ref<Text> QualityText;
  Event OnQualityChanged;  // argument: the level
  Event OnUnitsChanged;    // argument: 0 km/h, 1 mph

  static void Describe(Schema<SettingsScreen>& s);
  void Start() override;

  void SetBloom(int on);
  void SetQuality(int level);
  void SetPostProcessing(int on);
  void SetCarShadows(int on);
  void SetUnits(int index);
  void SetMusicVolume(float volume);
  void Refresh();

 private:
  int Read(std::string_view key, int fallback, int count);
  void StoreSwitch(std::string_view key, int value, int count, const char* what);
};

}  // namespace kc
