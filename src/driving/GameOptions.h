// The options menu (graphics, sounds, gameplay, privacy-policy pages, and deleting all
// saved data). When it starts it shows every stored option; each control stores its
// option and, where the engine or the vehicle package applies it (quality level, speed
// units, driving behaviour, control type), hands it over at once. Shadows, damage and
// dirt take effect when the next car starts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace kc {

class AudioMixer;

class GameOptions : public Component {
 public:
  std::shared_ptr<AudioMixer> sfxmixer;
  std::shared_ptr<AudioMixer> carmixer;
  EntityRef GraphicsMenu, SoundsMenu, GamePlayMenu, PrivacyPolicyMenu;
  int CarShadowStatus = 0;
  EntityRef ShadowOnIndicator, ShadowOffIndicator, DamageOnIndicator, DamageOffIndicator;
  int CarDamageStatus = 1;
  int CarDirtStatus = 1;
  EntityRef DirtOnIndicator, DirtOffIndicator, BlurOnIndicator, BlurOffIndicator;
  int BlurStatus = 0;
  int CarPhysicsGuiIndex = 0;
  std::vector<EntityRef> BlurPanel;
  std::vector<EntityRef> BlackPanels;
  EntityRef SimulatorIndicator, RacingIndicator, DriftIndicator;
  int QualitySettingIndex = 0;
  EntityRef UltraLow, Low, Medium, High;
  std::vector<EntityRef> PostProcessorCamera;
  EntityRef PostOn, PostOff;
  int PostProcessorIndex = 0;
  EntityRef KmhIndicator, MphIndicator;
  int UnitIndex = 0;
  std::string Scene;  // loaded after deleting all data
  // The control type (keyboard, touch, game pad) as SetControlType shows it.
  EntityRef KeyboardIndicator, TouchIndicator, GamepadIndicator;

  static void Describe(Schema<GameOptions>& s);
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
  void CarDamageOn() { SetDamage(1); }
  void CarDamageOff() { SetDamage(0); }
  void CarDirtOn() { SetDirt(1); }
  void CarDirtOff() { SetDirt(0); }
  void BlurOn() { SetBlur(1); }
  void BlurOff() { SetBlur(0); }
  void InitBehavior(int Behaviorindex);
  void SetVolumeSFX(float volumeSFX);
  void SetVolumeCar(float volume);
  void DeleteAllData();
  void SaveSett();
  void switchmenu(int switchindex);
  // 0 keyboard, 1 touch, 2 game pad; other values do nothing.
  void SetControlType(int type);

 private:
  void SetQuality(int level);
  void SetPhysicsGui(int index);
  void SetPost(int on);
  void SetShadow(int on);
  void SetDamage(int on);
  void SetDirt(int on);
  void SetBlur(int on);
  void ShowControlType(int type);
};

}  // namespace kc
