/*
 * Switches between the driving view and the photo view by showing one set of cameras and buttons
 * and hiding the other, with the sound paused in between. Entering stores the game's time scale
 * and leaving restores it, so Pause and Resume may change it freely meanwhile. The filter methods
 * act on the post-processing effect of the photo camera's object.
 */
#include "photo/PhotoMode.h"

#include <string>

#include "driving/HoldToHide.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessing.h"

namespace kc {

namespace {
void Show(const EntityRef& r, bool on) {
  // An unset or vanished reference is skipped, so a scene may leave some of these parts out.
  if (Entity* e = r.get()) e->SetActive(on);
}
void Enable(const Ref<kc::Camera>& c, bool on) {
  if (kc::Camera* cam = c.get()) cam->SetEnabled(on);
}
}  // namespace

void PhotoMode::Describe(Schema<PhotoMode>& s) {
  s.Field("Camera", &PhotoMode::Camera);
  s.Field("PhotoCamera", &PhotoMode::PhotoCamera);
  s.Field("SkyCameraPhoto", &PhotoMode::SkyCameraPhoto);
  s.Field("SkyCamera", &PhotoMode::SkyCamera);
  s.Field("ButtonON", &PhotoMode::ButtonON);
  s.Field("ButtonOFF", &PhotoMode::ButtonOFF);
  s.Field("FiltersPanel", &PhotoMode::FiltersPanel);
  for (int i = 0; i < kFilters; ++i)
    s.Element("Filter" + std::to_string(i + 1), &PhotoMode::filters, static_cast<size_t>(i));
  s.Op("PhotomodeON", &PhotoMode::PhotomodeON);
  s.Op("PhotoModeOFF", &PhotoMode::PhotoModeOFF);
  s.Op("Pause", &PhotoMode::Pause);
  s.Op("Resume", &PhotoMode::Resume);
  s.Op("EnablePostProccesing", &PhotoMode::EnablePostProccesing);
  s.Op("FilterSwitchet", &PhotoMode::FilterSwitchet);
}
KC_COMPONENT(PhotoMode);

void PhotoMode::PhotomodeON() {
  // Only the first entry stores the time scale. A repeated call after Pause would otherwise store
  // 0, and leaving would keep the game frozen.
  if (!on_) timeScaleBefore_ = world().time().timeScale;
  on_ = true;
  Show(ButtonON, false);
  Show(ButtonOFF, true);
  Show(Camera, false);
  Show(PhotoCamera, true);
  Enable(SkyCameraPhoto, true);
  Enable(SkyCamera, false);
  AudioListener::SetPause(world(), true);
}

void PhotoMode::PhotoModeOFF() {
  Show(ButtonON, true);
  Show(ButtonOFF, false);
  Show(Camera, true);
  Show(PhotoCamera, false);
  Enable(SkyCameraPhoto, false);
  Enable(SkyCamera, true);
  AudioListener::SetPause(world(), false);
  // The view and sound are reset even if photo mode was not on, but the time scale is restored
  // only after a real entry, since no current value was stored otherwise.
  if (!on_) return;
  on_ = false;
  // Photo mode hid the car's controls (HoldToHide.DisableUI) and may have frozen the game.
  world().time().timeScale = timeScaleBefore_;
  if (HoldToHide* hud = GetComponent<HoldToHide>()) hud->Show();
}

void PhotoMode::Pause() { world().time().timeScale = 0; }

void PhotoMode::Resume() { world().time().timeScale = 1; }

void PhotoMode::EnablePostProccesing() {
  // The effect and the panel are each flipped from their own state, not from a shared flag.
  if (Entity* cam = PhotoCamera.get())
    if (auto* effect = cam->GetComponent<PostProcessing>()) effect->SetEnabled(!effect->enabled());
  if (Entity* panel = FiltersPanel.get()) panel->SetActive(!panel->ActiveInHierarchy());
}

void PhotoMode::FilterSwitchet(int NumFilter) {
  // Valid numbers run from 0 to 5 and others are ignored before the array is read. Names count
  // from 1, so number 0 picks Filter1 and logs "filter1".
  if (NumFilter < 0 || NumFilter >= kFilters) return;
  if (Entity* cam = PhotoCamera.get())
    if (auto* effect = cam->GetComponent<PostProcessing>()) effect->profile = filters[static_cast<size_t>(NumFilter)];
  world().log().Info("filter" + std::to_string(NumFilter + 1));
}

}  // namespace kc
