// The options of a driving scene: when the scene starts it applies the stored menu blur,
// the shadow indicators and post-processing; its controls set the quality level, speed
// units, driving behaviour, touch-control and control types, post-processing and its
// filter presets, and restart the scene.
//
// The translucent blur behind blurred panels is the render module's component named
// "TranslucentBlur" on the two cameras; a scene without one shows the panels alone.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace kc {

class PostProcessProfile;

class SceneSettingsLoader : public Component {
 public:
  static constexpr const char* kBlurSourceType = "TranslucentBlur";

  int selectedBehaviorIndex = 0;
  int CarPhysicsGuiIndex = 0;
  int BlurStatus = 0;
  int CarShadowStatus = 0;
  EntityRef SimulatorIndicator, RacingIndicator, DriftIndicator;
  EntityRef BlurPanel, BlurPanel1, BlurPanel2;
  EntityRef GamePlayMenu, ControllerMenu, GraphicMenu;
  EntityRef TransparentCamera0, TransparentCamera1;
  EntityRef WeatherMenu;
  std::vector<EntityRef> PostProcessorCamera;
  int PostProcessorIndex = 0;
  int UnitIndex = 0;
  EntityRef PostOn, PostOff;
  std::shared_ptr<PostProcessProfile> Filter1, Filter2, Filter3, Filter4, Filter5, Filter6;
  EntityRef CarShadowIndicatorOn, CarShadowIndicatorOff;
  EntityRef UltraLow, Low, Medium, High;
  int QualitySettingIndex = 0;
  // The control type (keyboard, touch, game pad) as SetControlType shows it.
  EntityRef KeyboardIndicator, TouchIndicator, GamepadIndicator;

  static void Describe(Schema<SceneSettingsLoader>& s);
  void OnCreate() override;
  void Start() override;

  void QualityUltraLow() { SetQuality(0); }
  void QualityLow() { SetQuality(1); }
  void QualityMedium() { SetQuality(2); }
  void QualityHigh() { SetQuality(3); }
  void SetKMHMPH(int index);
  void ChangeToSimulator() { SetPhysicsGui(0); }
  void ChangeToRacing() { SetPhysicsGui(1); }
  void ChangeToDrift() { SetPhysicsGui(2); }
  void EnablePostProcessor() { SetPost(1); }
  void DisablePostProcessor() { SetPost(0); }
  void CarShadowOn() { SetShadow(1); }
  void CarShadowOFF() { SetShadow(0); }
  void SetBehavior(int index) { selectedBehaviorIndex = index; }
  void InitBehavior();
  void InitBehavior(int index);
  void SetMobileController(int index);
  void FilterSwitchet(int NumFilter);
  void RestartScene();
  void switchmenu(int switchindex);
  // 0 keyboard, 1 touch, 2 game pad; other values do nothing.
  void SetControlType(int type);

 private:
  void SetQuality(int level);
  void SetPhysicsGui(int index);
  void SetPost(int on);
  void SetShadow(int on);
  void InitBehaviorIndex(int index) { InitBehavior(index); }
  void ShowControlType(int type);
};

}  // namespace kc
