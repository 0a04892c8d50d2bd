// The driving HUD's fader, on the scene's "DriveCanvas": fades the scene's controls and
// the current car's controls (the "CarCanvas" inside the car, found a moment after the
// car starts) out on request and brings them back, and hides them at once for photo mode
// and cut-scenes. A fade lowers both groups' alpha by 0.08 every 0.1 s and ends once
// both are at 0.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "props/CutsceneHud.h"

namespace kc {

class CanvasGroup;

class HoldToHide : public Component, public CutsceneHud {
 public:
  Ref<CanvasGroup> SceneUI;  // the scene's controls
  Ref<CanvasGroup> CarUI;    // the current car's "CarCanvas"
  float delay = 0;           // set to 5 by Show; not read

  static void Describe(Schema<HoldToHide>& s);
  void Start() override;

  // After the spawner replaced the car: take the new car's controls 1.2 s later.
  void RestartHoldHide();
  void Finder();
  void Hide();
  void Show() override;
  void ShowOnlyGui();
  void DisableOnlyGui();
  void DisableUI();
  void DisableUIforHeli() override;
  void Pause();

 private:
  Routine FadeOut();
  void StopFades();
  std::vector<RoutineHandle> fades_;
};

}  // namespace kc
