/*
 * Fades two canvas groups with a routine and switches them at once through the other calls. Finder
 * must run before the car's group is affected; until then the helpers skip it and count it as
 * hidden. Hide keeps the handle of each fade it starts, so that Show and the two DisableUI calls
 * can stop them.
 */
#include "driving/HoldToHide.h"

#include "driving/HudFade.h"
#include "platform/core/World.h"

namespace kc {

namespace {
constexpr float kFirstFind = 1.1f;  // seconds after the scene starts: the car exists by then
constexpr float kRefind = 1.2f;     // seconds after a car replacement
}  // namespace

void HoldToHide::Describe(Schema<HoldToHide>& s) {
  s.Field("SceneUI", &HoldToHide::SceneUI);
  s.Field("CarUI", &HoldToHide::CarUI);
  s.Field("delay", &HoldToHide::delay);
  s.Op("RestartHoldHide", &HoldToHide::RestartHoldHide);
  s.Op("Finder", &HoldToHide::Finder);
  s.Op("Hide", &HoldToHide::Hide);
  s.Op("Show", &HoldToHide::Show);
  s.Op("ShowOnlyGui", &HoldToHide::ShowOnlyGui);
  s.Op("DisableOnlyGui", &HoldToHide::DisableOnlyGui);
  s.Op("DisableUI", &HoldToHide::DisableUI);
  s.Op("DisableUIforHeli", &HoldToHide::DisableUIforHeli);
  s.Op("Pause", &HoldToHide::Pause);
}
KC_COMPONENT(HoldToHide);

void HoldToHide::Start() { Invoke("Finder", kFirstFind); }

void HoldToHide::RestartHoldHide() {
  Invoke("Finder", kRefind);
  world().log().Info("callfin");
}

void HoldToHide::Finder() {
  Entity* canvas = world().Find("CarCanvas");
  // A failed search also clears the previous group, so later fades act on the scene's controls
  // alone.
  CarUI = canvas ? canvas->GetComponent<CanvasGroup>() : nullptr;
  if (!CarUI)
    world().log().Warning(
        "HoldToHide: no \"CarCanvas\" with a canvas group found; the car's controls stay as they are");
}

// Fades until both groups are gone; the step that finds them gone still completes.
Routine HoldToHide::FadeOut() {
  for (;;) {
    if (hud::BothHidden(SceneUI, CarUI)) StopAllRoutines();
    // From alpha 1, twelve steps leave 0.04 and the thirteenth, 1.2 s after the first, clamps to
    // 0; the next pass then stops the routines.
    hud::Lower(SceneUI);
    hud::Lower(CarUI);
    co_await WaitSeconds(hud::kFadeInterval);
  }
}

void HoldToHide::StopFades() {
  for (RoutineHandle h : fades_) StopRoutine(h);
  fades_.clear();
}

// Each call starts a further fade beside those still running, which is why a list of handles is
// kept.
void HoldToHide::Hide() { fades_.push_back(StartRoutine(FadeOut())); }

void HoldToHide::Show() {
  delay = 5;
  hud::SetAlpha(SceneUI, 1);
  hud::SetAlpha(CarUI, 1);
  StopFades();
  hud::SetTouchable(SceneUI, true);
  hud::SetTouchable(CarUI, true);
}

// Unlike Show, this leaves running fades and delay alone.
void HoldToHide::ShowOnlyGui() {
  hud::SetAlpha(SceneUI, 1);
  hud::SetAlpha(CarUI, 1);
  hud::SetTouchable(SceneUI, true);
  hud::SetTouchable(CarUI, true);
}

void HoldToHide::DisableOnlyGui() {
  hud::SetTouchable(SceneUI, false);
  hud::SetTouchable(CarUI, false);
  hud::SetAlpha(SceneUI, 0);
  hud::SetAlpha(CarUI, 0);
}

// The scene's controls stay touchable and keep the alpha they have when the fades stop.
void HoldToHide::DisableUI() {
  hud::SetTouchable(CarUI, false);
  hud::SetTouchable(SceneUI, true);
  hud::SetAlpha(CarUI, 0);
  StopFades();
}

void HoldToHide::DisableUIforHeli() {
  hud::SetTouchable(SceneUI, false);
  hud::SetTouchable(CarUI, false);
  hud::SetAlpha(SceneUI, 0);
  hud::SetAlpha(CarUI, 0);
  StopFades();
}

void HoldToHide::Pause() { world().time().timeScale = 0; }

}  // namespace kc
