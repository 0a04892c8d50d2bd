#include "driving/HoldToHideMenu.h"

#include "driving/HudFade.h"
#include "platform/core/World.h"

namespace kc {

namespace {
constexpr float kDelayStep = 0.5f;  // countdown per tick
constexpr float kShownDelay = 5;    // countdown after Show: the fade starts 1 s after Hide
}  // namespace

void HoldToHideMenu::Describe(Schema<HoldToHideMenu>& s) {
  s.Field("SceneUI", &HoldToHideMenu::SceneUI);
  s.Field("CarUI", &HoldToHideMenu::CarUI);
  s.Field("delay", &HoldToHideMenu::delay);
  s.Op("Hide", &HoldToHideMenu::Hide);
  s.Op("Show", &HoldToHideMenu::Show);
  s.Op("DisableUI", &HoldToHideMenu::DisableUI);
  s.Op("DisableUIforHeli", &HoldToHideMenu::DisableUIforHeli);
  s.Op("Pause", &HoldToHideMenu::Pause);
}
KC_COMPONENT(HoldToHideMenu);

// Counts the delay down, then fades. A countdown that does not land on 0 exactly (a
// delay set to 0.3 in the scene) still ends: anything not above 0 counts as run out.
Routine HoldToHideMenu::HideTimer() {
  for (;;) {
    if (delay > 0) {
      delay -= kDelayStep;
    } else {
      world().log().Info("StartHide");
      fades_.push_back(StartRoutine(FadeOut()));
      co_return;
    }
    co_await WaitSeconds(hud::kFadeInterval);
  }
}

Routine HoldToHideMenu::FadeOut() {
  for (bool first = true;; first = false) {
    if (!first) world().log().Info("Hide");
    if (hud::BothHidden(SceneUI, CarUI)) {
      world().log().Info("MaxHide");
      StopAllRoutines();  // this step still completes
    }
    hud::Lower(SceneUI);
    hud::Lower(CarUI);
    co_await WaitSeconds(hud::kFadeInterval);
  }
}

void HoldToHideMenu::StopFades() {
  for (RoutineHandle h : fades_) StopRoutine(h);
  fades_.clear();
}

void HoldToHideMenu::Hide() { StartRoutine(HideTimer()); }

void HoldToHideMenu::Show() {
  delay = kShownDelay;
  hud::SetAlpha(SceneUI, 1);
  hud::SetAlpha(CarUI, 1);
  StopFades();
  hud::SetTouchable(SceneUI, true);
  world().log().Info("ShowUI");
}

void HoldToHideMenu::DisableUI() {
  hud::SetAlpha(CarUI, 0);
  StopFades();
}

void HoldToHideMenu::DisableUIforHeli() {
  hud::SetAlpha(SceneUI, 0);
  hud::SetAlpha(CarUI, 0);
  StopFades();
}

void HoldToHideMenu::Pause() { world().time().timeScale = 0; }

}  // namespace kc
