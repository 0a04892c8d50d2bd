/*
 * Shows the garage's option switches and music volume and writes changes to the preferences. The
 * switch handlers pass through StoreSwitch, which checks the value, stores it and calls Refresh;
 * Refresh then reads the options back, so the indicators follow what is stored and not what was
 * pressed. Quality and units also raise an event once the value is stored, so a listener already
 * finds it in the preferences. The volume takes a shorter path, straight to its key.
 */
#include "platform/kit/SettingsScreen.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/kit/KitKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace kc {

void SettingsScreen::Describe(Schema<SettingsScreen>& s) {
  DescribeShared(s);
  s.Field("BloomIndicators", &SettingsScreen::BloomIndicators);
  s.Field("QualityIndicators", &SettingsScreen::QualityIndicators);
  s.Field("PostIndicators", &SettingsScreen::PostIndicators);
  s.Field("ShadowIndicators", &SettingsScreen::ShadowIndicators);
  s.Field("UnitIndicators", &SettingsScreen::UnitIndicators);
  s.Field("MusicVolumeSlider", &SettingsScreen::MusicVolumeSlider);
  s.Field("QualityText", &SettingsScreen::QualityText);
  s.Field("OnQualityChanged", &SettingsScreen::OnQualityChanged);
  s.Field("OnUnitsChanged", &SettingsScreen::OnUnitsChanged);
  s.Op("SetBloom", &SettingsScreen::SetBloom);
  s.Op("SetQuality", &SettingsScreen::SetQuality);
  s.Op("SetPostProcessing", &SettingsScreen::SetPostProcessing);
  s.Op("SetCarShadows", &SettingsScreen::SetCarShadows);
  s.Op("SetUnits", &SettingsScreen::SetUnits);
  s.Op("SetMusicVolume", &SettingsScreen::SetMusicVolume);
  s.Op("Refresh", &SettingsScreen::Refresh);
}
KC_COMPONENT(SettingsScreen);

namespace {

constexpr int kQualityLevels = 4;
constexpr const char* kQualityNames[kQualityLevels] = {"ULTRA LOW", "LOW", "MEDIUM", "HIGH"};
constexpr int kDefaultQuality = 3;  // what the engine uses before anything is stored

// Switches the chosen indicator on and the rest off. An index past the end of the list turns them
// all off, and empty references are skipped.
void ShowOne(const std::vector<EntityRef>& indicators, int index) {
  for (size_t i = 0; i < indicators.size(); ++i)
    if (Entity* e = indicators[i].get()) e->SetActive(static_cast<int>(i) == index);
}

}  // namespace

void SettingsScreen::Start() { Refresh(); }

int SettingsScreen::Read(std::string_view key, int fallback, int count) {
  PreferenceStore& store = Prefs(world());
  // A missing key, or one of another type, gives the fallback and is left untouched in the store.
  if (store.TypeOf(key) != PreferenceStore::Type::Int) return fallback;
  const int v = store.GetInt(key, fallback);
  if (v >= 0 && v < count) return v;
  world().log().Warning("SettingsScreen: the stored \"" + std::string(key) + "\" " + std::to_string(v) +
                        " is not one of its " + std::to_string(count) + " values; reset to " +
                        std::to_string(fallback));
  // Writing the fallback back keeps the warning from repeating at every Refresh: a stored quality
  // of 7 is logged once and becomes 3.
  store.SetInt(key, fallback);
  return fallback;
}

void SettingsScreen::StoreSwitch(std::string_view key, int value, int count, const char* what) {
  // The click sounds even when the value is then refused.
  PlaySound(ButtonSound);
  if (value < 0 || value >= count) return;  // a wrong button argument changes nothing
  Prefs(world()).SetInt(key, value);
  Refresh();
  Say(std::string(what) + " saved");
}

void SettingsScreen::SetBloom(int on) { StoreSwitch(kitkeys::kBloom, on, 2, "Bloom"); }

void SettingsScreen::SetQuality(int level) {
  // Checked here as well because StoreSwitch does not report a refusal, and the event would
  // otherwise go out with a level that was not stored.
  if (level < 0 || level >= kQualityLevels) return;
  StoreSwitch(kitkeys::kGraphicSet, level, kQualityLevels, "Graphics quality");
  OnQualityChanged.Invoke(world(), Value(level));
}

void SettingsScreen::SetPostProcessing(int on) { StoreSwitch(kitkeys::kPostSet, on, 2, "Post-processing"); }
void SettingsScreen::SetCarShadows(int on) { StoreSwitch(kitkeys::kCarShadowSet, on, 2, "Car shadows"); }

void SettingsScreen::SetUnits(int index) {
  // The same early check as in SetQuality, to hold back the event.
  if (index < 0 || index > 1) return;
  StoreSwitch(kitkeys::kUnitsIndicator, index, 2, "Speed units");
  OnUnitsChanged.Invoke(world(), Value(index));
}

void SettingsScreen::SetMusicVolume(float volume) {
  // std::clamp would let NaN through into the store.
  if (!std::isfinite(volume)) return;
  // Stored without sound, message or Refresh, unlike the switches; 1.3 is kept as 1.
  Prefs(world()).SetFloat(kitkeys::kMusicVolume, std::clamp(volume, 0.0f, 1.0f));
}

void SettingsScreen::Refresh() {
  ShowBalanceAndName();
  ShowOne(BloomIndicators, Read(kitkeys::kBloom, 0, 2));
  // Read returns a value within the count or the fallback, so the result can index kQualityNames
  // directly.
  const int quality = Read(kitkeys::kGraphicSet, kDefaultQuality, kQualityLevels);
  ShowOne(QualityIndicators, quality);
  if (Text* t = QualityText.get()) t->text = kQualityNames[quality];
  ShowOne(PostIndicators, Read(kitkeys::kPostSet, 0, 2));
  // With nothing stored, car shadows count as on, while bloom and post-processing count as off.
  ShowOne(ShadowIndicators, Read(kitkeys::kCarShadowSet, 1, 2));
  ShowOne(UnitIndicators, Read(kitkeys::kUnitsIndicator, 0, 2));
  if (Slider* s = MusicVolumeSlider.get()) {
    float v = Prefs(world()).GetFloat(kitkeys::kMusicVolume, 1);
    // Corrects what the slider shows and leaves the key alone: -0.2 shows as 0, and NaN or
    // infinity as 1.
    if (!std::isfinite(v) || v < 0 || v > 1) v = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    s->SetValueWithoutNotify(v);
  }
}

}  // namespace kc
