// The menu's HUD fader: like HoldToHide, with a countdown before the fade starts (delay,
// lowered by 0.5 every 0.1 s; Show sets it back to 5) and log lines at each stage.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class CanvasGroup;

class HoldToHideMenu : public Component {
 public:
  Ref<CanvasGroup> SceneUI;
  Ref<CanvasGroup> CarUI;
  float delay = 0;  // the hide countdown

  static void Describe(Schema<HoldToHideMenu>& s);

  void Hide();
  void Show();
  void DisableUI();
  void DisableUIforHeli();
  void Pause();

 private:
  Routine HideTimer();
  Routine FadeOut();
  void StopFades();
  std::vector<RoutineHandle> fades_;
};

}  // namespace kc
