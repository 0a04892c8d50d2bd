/*
 * Runs the options screen: Start reads the stored options into the fields and indicators, and the
 * setters write each change back to the store. Some setters also apply the change at once, through
 * GraphicsQuality, VehicleSettings, the post-processing switch or the blur panels, while others
 * only record it. Values go into the preference store immediately, and SaveSett asks that store to
 * write them out. The quality level and control type shown at the start come from the running
 * systems instead of the store.
 */
#include "driving/GameOptions.h"

#include <string>

#include "driving/GraphicsQuality.h"
#include "driving/OptionScreens.h"
#include "driving/StoredValues.h"
#include "garage/SaveKeys.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/VehicleSettings.h"

namespace kc {

using options::Show;
using options::ShowAll;
using options::ShowOne;

namespace {
// Indexed like the behaviour indicators: 0 Simulator, 1 Racing, 2 Drift. The order here and in
// both ShowOne lists must stay the same.
constexpr const char* kBehaviourNames[] = {"Simulator", "Racing", "Drift"};

void SetMixer(World& w, const std::shared_ptr<AudioMixer>& mixer, const char* parameter, float db) {
  // A mixer that is not assigned is passed over silently; a parameter name the mixer does not know
  // is logged, since the volume would otherwise just seem not to react.
  if (!mixer) return;
  if (!mixer->SetFloat(parameter, db))
    w.log().Warning(std::string("GameOptions: the mixer exposes no parameter \"") + parameter + "\"");
}
}  // namespace

void GameOptions::Describe(Schema<GameOptions>& s) {
  s.Field("sfxmixer", &GameOptions::sfxmixer);
  s.Field("carmixer", &GameOptions::carmixer);
  s.Field("GraphicsMenu", &GameOptions::GraphicsMenu);
  s.Field("SoundsMenu", &GameOptions::SoundsMenu);
  s.Field("GamePlayMenu", &GameOptions::GamePlayMenu);
  s.Field("PrivacyPolicyMenu", &GameOptions::PrivacyPolicyMenu);
  s.Field("CarShadowStatus", &GameOptions::CarShadowStatus);
  s.Field("ShadowOnIndicator", &GameOptions::ShadowOnIndicator);
  s.Field("ShadowOffIndicator", &GameOptions::ShadowOffIndicator);
  s.Field("DamageOnIndicator", &GameOptions::DamageOnIndicator);
  s.Field("DamageOffIndicator", &GameOptions::DamageOffIndicator);
  s.Field("CarDamageStatus", &GameOptions::CarDamageStatus);
  s.Field("CarDirtStatus", &GameOptions::CarDirtStatus);
  s.Field("DirtOnIndicator", &GameOptions::DirtOnIndicator);
  s.Field("DirtOffIndicator", &GameOptions::DirtOffIndicator);
  s.Field("BlurOnIndicator", &GameOptions::BlurOnIndicator);
  s.Field("BlurOffIndicator", &GameOptions::BlurOffIndicator);
  s.Field("BlurStatus", &GameOptions::BlurStatus);
  s.Field("CarPhysicsGuiIndex", &GameOptions::CarPhysicsGuiIndex);
  s.Field("BlurPanel", &GameOptions::BlurPanel);
  s.Field("BlackPanels", &GameOptions::BlackPanels);
  s.Field("SimulatorIndicator", &GameOptions::SimulatorIndicator);
  s.Field("RacingIndicator", &GameOptions::RacingIndicator);
  s.Field("DriftIndicator", &GameOptions::DriftIndicator);
  s.Field("QualitySettingIndex", &GameOptions::QualitySettingIndex);
  s.Field("UltraLow", &GameOptions::UltraLow);
  s.Field("Low", &GameOptions::Low);
  s.Field("Medium", &GameOptions::Medium);
  s.Field("High", &GameOptions::High);
  s.Field("PostProcessorCamera", &GameOptions::PostProcessorCamera);
  s.Field("PostOn", &GameOptions::PostOn);
  s.Field("PostOff", &GameOptions::PostOff);
  s.Field("PostProcessorIndex", &GameOptions::PostProcessorIndex);
  s.Field("KmhIndicator", &GameOptions::KmhIndicator);
  s.Field("MphIndicator", &GameOptions::MphIndicator);
  s.Field("UnitIndex", &GameOptions::UnitIndex);
  s.Field("Scene", &GameOptions::Scene);
  s.Field("KeyboardIndicator", &GameOptions::KeyboardIndicator);
  s.Field("TouchIndicator", &GameOptions::TouchIndicator);
  s.Field("GamepadIndicator", &GameOptions::GamepadIndicator);
  s.Op("QualityUltraLow", &GameOptions::QualityUltraLow);
  s.Op("QualityLow", &GameOptions::QualityLow);
  s.Op("QualityMedium", &GameOptions::QualityMedium);
  s.Op("QualityHigh", &GameOptions::QualityHigh);
  s.Op("SetKMHMPH", &GameOptions::SetKMHMPH);
  s.Op("ChangeToSimulator", &GameOptions::ChangeToSimulator);
  s.Op("ChangeToRacing", &GameOptions::ChangeToRacing);
  s.Op("ChangeToDrift", &GameOptions::ChangeToDrift);
  s.Op("EnablePostProcessor", &GameOptions::EnablePostProcessor);
  s.Op("DisablePostProcessor", &GameOptions::DisablePostProcessor);
  s.Op("CarShadowOn", &GameOptions::CarShadowOn);
  s.Op("CarShadowOFF", &GameOptions::CarShadowOFF);
  s.Op("CarDamageOn", &GameOptions::CarDamageOn);
  s.Op("CarDamageOff", &GameOptions::CarDamageOff);
  s.Op("CarDirtOn", &GameOptions::CarDirtOn);
  s.Op("CarDirtOff", &GameOptions::CarDirtOff);
  s.Op("BlurOn", &GameOptions::BlurOn);
  s.Op("BlurOff", &GameOptions::BlurOff);
  s.Op("InitBehavior", &GameOptions::InitBehavior);
  s.Op("SetVolumeSFX", &GameOptions::SetVolumeSFX);
  s.Op("SetVolumeCar", &GameOptions::SetVolumeCar);
  s.Op("DeleteAllData", &GameOptions::DeleteAllData);
  s.Op("SaveSett", &GameOptions::SaveSett);
  s.Op("switchmenu", &GameOptions::switchmenu);
  s.Op("SetControlType", &GameOptions::SetControlType);
}
KC_COMPONENT(GameOptions);

void GameOptions::OnCreate() { options::StartKeepers(world()); }

// A: the screen shows every stored option.
void GameOptions::Start() {
  PreferenceStore& prefs = Prefs(world());
  // 0 means km/h and 1 mph, the same two values that SetKMHMPH accepts.
  UnitIndex = StoredIndex(world(), keys::UnitsIndicator(), 0, 2);
  Show(KmhIndicator, UnitIndex == 0);
  Show(MphIndicator, UnitIndex != 0);

  // For the on/off options only a stored 1 counts as on; any other number shows as off. With
  // nothing stored, shadows, damage and dirt start on, while blur and post-processing start off.
  CarShadowStatus = prefs.GetInt(keys::CarShadowSet(), 1);
  Show(ShadowOnIndicator, CarShadowStatus == 1);
  Show(ShadowOffIndicator, CarShadowStatus != 1);
  CarDamageStatus = prefs.GetInt(keys::CarDamageSet(), 1);
  Show(DamageOnIndicator, CarDamageStatus == 1);
  Show(DamageOffIndicator, CarDamageStatus != 1);
  CarDirtStatus = prefs.GetInt(keys::CarDirtSet(), 1);
  Show(DirtOnIndicator, CarDirtStatus == 1);
  Show(DirtOffIndicator, CarDirtStatus != 1);

  BlurStatus = prefs.GetInt(keys::BlurSet(), 0);
  Show(BlurOnIndicator, BlurStatus == 1);
  Show(BlurOffIndicator, BlurStatus != 1);
  // The two panel groups are opposites: the blurred panels show with blur on, the black ones with
  // blur off.
  ShowAll(BlurPanel, BlurStatus == 1);
  ShowAll(BlackPanels, BlurStatus != 1);

  CarPhysicsGuiIndex = StoredIndex(world(), keys::CarPhysicsGuiSet(), 0, 3);
  ShowOne({&SimulatorIndicator, &RacingIndicator, &DriftIndicator}, CarPhysicsGuiIndex);
  world().log().Info(std::to_string(CarPhysicsGuiIndex));

  PostProcessorIndex = prefs.GetInt(keys::PostSet(), 0);
  Show(PostOn, PostProcessorIndex == 1);
  Show(PostOff, PostProcessorIndex != 1);
  // Besides showing the option, Start applies it to the camera, so the scene matches the indicator
  // from the beginning.
  options::SwitchPostProcessing(world(), PostProcessorCamera, PostProcessorIndex == 1);

  // The engine's level and the vehicle package's control type, as they are now.
  QualitySettingIndex = world().System<GraphicsQuality>().level();
  ShowOne({&UltraLow, &Low, &Medium, &High}, QualitySettingIndex);
  ShowControlType(world().System<VehicleSettings>().controlType());
}

// The level is the position in the indicator list, so 2 lights Medium. The same number goes to the
// store and to GraphicsQuality, which keeps all three in step.
void GameOptions::SetQuality(int level) {
  QualitySettingIndex = level;
  Prefs(world()).SetInt(keys::GraphicSet(), level);
  ShowOne({&UltraLow, &Low, &Medium, &High}, level);
  world().System<GraphicsQuality>().SetLevel(level);
}

void GameOptions::SetKMHMPH(int index) {
  // Any other index is dropped before anything changes, so the store, the vehicle settings and the
  // indicators keep agreeing.
  if (index != 0 && index != 1) return;
  UnitIndex = index;
  Prefs(world()).SetInt(keys::UnitsIndicator(), index);
  world().System<VehicleSettings>().SetSpeedUnits(index);
  Show(KmhIndicator, index == 0);
  Show(MphIndicator, index != 0);
}

// Records and shows the chosen behaviour but does not apply it to the vehicles; InitBehavior does
// that. The index must be 0 to 2, because it is used directly to pick a name for the log.
void GameOptions::SetPhysicsGui(int index) {
  CarPhysicsGuiIndex = index;
  ShowOne({&SimulatorIndicator, &RacingIndicator, &DriftIndicator}, index);
  Prefs(world()).SetInt(keys::CarPhysicsGuiSet(), index);
  world().log().Info(std::string("Car PhysicsGui Changed to ") + kBehaviourNames[index]);
}

// Takes 1 for on and 0 for off. The camera is switched right away, and the stored value lets the
// next Start repeat the choice.
void GameOptions::SetPost(int on) {
  PostProcessorIndex = on;
  Show(PostOn, on == 1);
  Show(PostOff, on != 1);
  options::SwitchPostProcessing(world(), PostProcessorCamera, on == 1);
  Prefs(world()).SetInt(keys::PostSet(), on);
}

// Changes the field and the stored value without touching the indicators, which Start sets from
// the store. SetDamage and SetDirt work the same way.
void GameOptions::SetShadow(int on) {
  CarShadowStatus = on;
  Prefs(world()).SetInt(keys::CarShadowSet(), on);
  world().log().Info("Status" + std::to_string(on));
}

void GameOptions::SetDamage(int on) {
  CarDamageStatus = on;
  Prefs(world()).SetInt(keys::CarDamageSet(), on);
  world().log().Info("Car Damage" + std::to_string(on));
}

void GameOptions::SetDirt(int on) {
  CarDirtStatus = on;
  Prefs(world()).SetInt(keys::CarDirtSet(), on);
  world().log().Info("Car Dirt" + std::to_string(on));
}

// Unlike the three setters above, this one also swaps the panels at once, by the same rule as in
// Start.
void GameOptions::SetBlur(int on) {
  ShowAll(BlurPanel, on == 1);
  ShowAll(BlackPanels, on != 1);
  BlurStatus = on;
  Prefs(world()).SetInt(keys::BlurSet(), on);
  world().log().Info("BlurSet" + std::to_string(on));
}

// Passes the behaviour to the vehicle settings without storing it or moving an indicator;
// SetPhysicsGui covers those. An index outside 0 to 2 changes nothing.
void GameOptions::InitBehavior(int Behaviorindex) {
  if (Behaviorindex < 0 || Behaviorindex > 2) return;
  world().System<VehicleSettings>().SetBehaviour(Behaviorindex);
}

// The value reaches the mixer unconverted, so the caller must supply it in the mixer's own scale.
// Neither volume is stored here.
void GameOptions::SetVolumeSFX(float volumeSFX) { SetMixer(world(), sfxmixer, "volumeSFX", volumeSFX); }
void GameOptions::SetVolumeCar(float volume) { SetMixer(world(), carmixer, "volume", volume); }

// Every key goes, the engine's and the vehicle package's settings included; the game
// then starts again as new in `Scene`.
void GameOptions::DeleteAllData() {
  Prefs(world()).DeleteAll();
  // Clearing the store does not cover the values these two systems hold in memory. Start reads the
  // quality level and control type from them, so without these resets the reloaded screen could
  // still show the old choices.
  world().System<VehicleSettings>().ResetToDefaults();
  world().System<GraphicsQuality>().SetLevel(GraphicsQuality::kDefaultLevel);
  world().log().Info("GameOptions: all saved data deleted");
  // Comes last, so the new scene starts with the cleared store and the default settings. With an
  // empty name no scene is loaded.
  if (!Scene.empty()) world().scenes().LoadScene(Scene);
}

void GameOptions::SaveSett() {
  // A failed save is reported only for a store that is meant to persist; for one that is not,
  // failure is no news.
  if (!Prefs(world()).Save() && Prefs(world()).persistent())
    world().log().Warning("GameOptions: the settings could not be written yet; they stay pending");
}

void GameOptions::switchmenu(int switchindex) {
  // The index follows the list below, so 2 opens GamePlayMenu. Any other number leaves the current
  // menu open.
  if (switchindex < 0 || switchindex > 3) return;
  ShowOne({&GraphicsMenu, &SoundsMenu, &GamePlayMenu, &PrivacyPolicyMenu}, switchindex);
}

void GameOptions::SetControlType(int type) {
  // The indicator moves only when the vehicle settings accept the type, so a refused type leaves
  // the display on the one in use.
  if (world().System<VehicleSettings>().SetControlType(type)) ShowControlType(type);
}

// Shared by Start and SetControlType; the types count from 0 in the order keyboard, touch,
// gamepad.
void GameOptions::ShowControlType(int type) {
  ShowOne({&KeyboardIndicator, &TouchIndicator, &GamepadIndicator}, type);
}

}  // namespace kc
