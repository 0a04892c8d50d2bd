/*
 * Connects the driving scene's options screen with the stored options and the systems that apply
 * them. OnCreate brings up those systems, then Start reads the stored values and sets the
 * indicators, blur and post-processing to match. After that the setters handle one choice each:
 * depending on the option they update the field, the indicator, the store and the system that acts
 * on it. Indicators are picked by position, so the order of each ShowOne list is the meaning of
 * the stored number.
 */
#include "driving/SceneSettingsLoader.h"

#include <string>

#include "driving/GraphicsQuality.h"
#include "driving/OptionScreens.h"
#include "driving/StoredValues.h"
#include "garage/SaveKeys.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessing.h"
#include "platform/vehicle/VehicleSettings.h"

namespace kc {

using options::Show;
using options::ShowOne;

namespace {
// Fetches the blur component by its type name, so this code needs no header for it. A camera
// without one is left alone.
void SwitchBlurSource(const EntityRef& camera, bool on) {
  if (Entity* c = camera.get())
    if (Component* blur = c->GetComponent(SceneSettingsLoader::kBlurSourceType)) blur->SetEnabled(on);
}
}  // namespace

void SceneSettingsLoader::Describe(Schema<SceneSettingsLoader>& s) {
  s.Field("selectedBehaviorIndex", &SceneSettingsLoader::selectedBehaviorIndex);
  s.Field("CarPhysicsGuiIndex", &SceneSettingsLoader::CarPhysicsGuiIndex);
  s.Field("BlurStatus", &SceneSettingsLoader::BlurStatus);
  s.Field("CarShadowStatus", &SceneSettingsLoader::CarShadowStatus);
  s.Field("SimulatorIndicator", &SceneSettingsLoader::SimulatorIndicator);
  s.Field("RacingIndicator", &SceneSettingsLoader::RacingIndicator);
  s.Field("DriftIndicator", &SceneSettingsLoader::DriftIndicator);
  s.Field("BlurPanel", &SceneSettingsLoader::BlurPanel);
  s.Field("BlurPanel1", &SceneSettingsLoader::BlurPanel1);
  s.Field("BlurPanel2", &SceneSettingsLoader::BlurPanel2);
  s.Field("GamePlayMenu", &SceneSettingsLoader::GamePlayMenu);
  s.Field("ControllerMenu", &SceneSettingsLoader::ControllerMenu);
  s.Field("GraphicMenu", &SceneSettingsLoader::GraphicMenu);
  s.Field("TransparentCamera0", &SceneSettingsLoader::TransparentCamera0);
  s.Field("TransparentCamera1", &SceneSettingsLoader::TransparentCamera1);
  s.Field("WeatherMenu", &SceneSettingsLoader::WeatherMenu);
  s.Field("PostProcessorCamera", &SceneSettingsLoader::PostProcessorCamera);
  s.Field("PostProcessorIndex", &SceneSettingsLoader::PostProcessorIndex);
  s.Field("UnitIndex", &SceneSettingsLoader::UnitIndex);
  s.Field("PostOn", &SceneSettingsLoader::PostOn);
  s.Field("PostOff", &SceneSettingsLoader::PostOff);
  s.Field("Filter1", &SceneSettingsLoader::Filter1);
  s.Field("Filter2", &SceneSettingsLoader::Filter2);
  s.Field("Filter3", &SceneSettingsLoader::Filter3);
  s.Field("Filter4", &SceneSettingsLoader::Filter4);
  s.Field("Filter5", &SceneSettingsLoader::Filter5);
  s.Field("Filter6", &SceneSettingsLoader::Filter6);
  s.Field("CarShadowIndicatorOn", &SceneSettingsLoader::CarShadowIndicatorOn);
  s.Field("CarShadowIndicatorOff", &SceneSettingsLoader::CarShadowIndicatorOff);
  s.Field("UltraLow", &SceneSettingsLoader::UltraLow);
  s.Field("Low", &SceneSettingsLoader::Low);
  s.Field("Medium", &SceneSettingsLoader::Medium);
  s.Field("High", &SceneSettingsLoader::High);
  s.Field("QualitySettingIndex", &SceneSettingsLoader::QualitySettingIndex);
  s.Field("KeyboardIndicator", &SceneSettingsLoader::KeyboardIndicator);
  s.Field("TouchIndicator", &SceneSettingsLoader::TouchIndicator);
  s.Field("GamepadIndicator", &SceneSettingsLoader::GamepadIndicator);
  s.Op("QualityUltraLow", &SceneSettingsLoader::QualityUltraLow);
  s.Op("QualityLow", &SceneSettingsLoader::QualityLow);
  s.Op("QualityMedium", &SceneSettingsLoader::QualityMedium);
  s.Op("QualityHigh", &SceneSettingsLoader::QualityHigh);
  s.Op("SetKMHMPH", &SceneSettingsLoader::SetKMHMPH);
  s.Op("ChangeToSimulator", &SceneSettingsLoader::ChangeToSimulator);
  s.Op("ChangeToRacing", &SceneSettingsLoader::ChangeToRacing);
  s.Op("ChangeToDrift", &SceneSettingsLoader::ChangeToDrift);
  s.Op("EnablePostProcessor", &SceneSettingsLoader::EnablePostProcessor);
  s.Op("DisablePostProcessor", &SceneSettingsLoader::DisablePostProcessor);
  s.Op("CarShadowOn", &SceneSettingsLoader::CarShadowOn);
  s.Op("CarShadowOFF", &SceneSettingsLoader::CarShadowOFF);
  s.Op("SetBehavior", &SceneSettingsLoader::SetBehavior);
  // Operations are found by name alone: the form with the index has a name of its own.
  s.Op("InitBehavior", static_cast<void (SceneSettingsLoader::*)()>(&SceneSettingsLoader::InitBehavior));
  s.Op("InitBehaviorIndex", &SceneSettingsLoader::InitBehaviorIndex);
  s.Op("SetMobileController", &SceneSettingsLoader::SetMobileController);
  s.Op("FilterSwitchet", &SceneSettingsLoader::FilterSwitchet);
  s.Op("RestartScene", &SceneSettingsLoader::RestartScene);
  s.Op("switchmenu", &SceneSettingsLoader::switchmenu);
  s.Op("SetControlType", &SceneSettingsLoader::SetControlType);
}
KC_COMPONENT(SceneSettingsLoader);

// Done at creation because Start asks these systems for the quality level, speed units and control
// type.
void SceneSettingsLoader::OnCreate() { options::StartKeepers(world()); }

// B: the stored display options, at every driving-scene start.
void SceneSettingsLoader::Start() {
  PreferenceStore& prefs = Prefs(world());
  CarPhysicsGuiIndex = StoredIndex(world(), keys::CarPhysicsGuiSet(), 0, 3);
  // 0 marks the simulator, 1 racing and 2 drift; SetPhysicsGui uses the same order.
  ShowOne({&SimulatorIndicator, &RacingIndicator, &DriftIndicator}, CarPhysicsGuiIndex);

  // Blur is off unless 1 is stored, and that one value drives the three panels and both cameras'
  // blur components together.
  BlurStatus = prefs.GetInt(keys::BlurSet(), 0);
  for (const EntityRef* p : {&BlurPanel, &BlurPanel1, &BlurPanel2}) Show(*p, BlurStatus == 1);
  SwitchBlurSource(TransparentCamera0, BlurStatus == 1);
  SwitchBlurSource(TransparentCamera1, BlurStatus == 1);

  // Uses the same default of 1 as MeshShadowEnable, so with nothing stored the indicator agrees
  // with what the cars do. Change both together.
  CarShadowStatus = prefs.GetInt(keys::CarShadowSet(), 1);
  Show(CarShadowIndicatorOff, CarShadowStatus != 1);
  Show(CarShadowIndicatorOn, CarShadowStatus == 1);

  PostProcessorIndex = prefs.GetInt(keys::PostSet(), 0);
  options::SwitchPostProcessing(world(), PostProcessorCamera, PostProcessorIndex == 1);
  // Without any camera listed the two indicators keep the state the scene gave them.
  if (!PostProcessorCamera.empty()) {
    Show(PostOn, PostProcessorIndex == 1);
    Show(PostOff, PostProcessorIndex != 1);
  }

  // The engine's level and the vehicle package's control type, as they are now.
  QualitySettingIndex = world().System<GraphicsQuality>().level();
  // Taken from the level in force rather than from the store, so the indicator shows what is being
  // drawn.
  ShowOne({&UltraLow, &Low, &Medium, &High}, QualitySettingIndex);
  UnitIndex = world().System<VehicleSettings>().speedUnits();
  ShowControlType(world().System<VehicleSettings>().controlType());
}

// Expects 0 to 3, matching the four indicators from ultra low to high. The level is both stored
// for the next run and applied at once.
void SceneSettingsLoader::SetQuality(int level) {
  QualitySettingIndex = level;
  Prefs(world()).SetInt(keys::GraphicSet(), level);
  ShowOne({&UltraLow, &Low, &Medium, &High}, level);
  world().System<GraphicsQuality>().SetLevel(level);
}

void SceneSettingsLoader::SetKMHMPH(int index) {
  // Rejected before anything is touched, so a bad index neither reaches the store nor the speed
  // display.
  if (index != 0 && index != 1) return;
  UnitIndex = index;
  Prefs(world()).SetInt(keys::UnitsIndicator(), index);
  world().System<VehicleSettings>().SetSpeedUnits(index);
}

// Records and shows the choice only. The driving behaviour itself is changed through InitBehavior,
// so a caller that wants both has to call both.
void SceneSettingsLoader::SetPhysicsGui(int index) {
  CarPhysicsGuiIndex = index;
  ShowOne({&SimulatorIndicator, &RacingIndicator, &DriftIndicator}, index);
  Prefs(world()).SetInt(keys::CarPhysicsGuiSet(), index);
}

// Only 1 means on. The number is stored as given, and Start applies the same test when it reads it
// back.
void SceneSettingsLoader::SetPost(int on) {
  PostProcessorIndex = on;
  Show(PostOn, on == 1);
  Show(PostOff, on != 1);
  options::SwitchPostProcessing(world(), PostProcessorCamera, on == 1);
  Prefs(world()).SetInt(keys::PostSet(), on);
}

// Stores the choice without touching any car: MeshShadowEnable reads it when a car starts, so cars
// already running keep their shadows as they are. The two shadow indicators are not changed here
// either.
void SceneSettingsLoader::SetShadow(int on) {
  CarShadowStatus = on;
  Prefs(world()).SetInt(keys::CarShadowSet(), on);
  world().log().Info("Status" + std::to_string(on));
}

// For callers that pass no index: uses the one in selectedBehaviorIndex, which goes through the
// same range check as below.
void SceneSettingsLoader::InitBehavior() { InitBehavior(selectedBehaviorIndex); }

// Accepts the three behaviours 0 to 2 and ignores the rest. Nothing is written to the store here;
// the index is handed to VehicleSettings.
void SceneSettingsLoader::InitBehavior(int index) {
  if (index < 0 || index > 2) return;
  world().System<VehicleSettings>().SetBehaviour(index);
}

void SceneSettingsLoader::SetMobileController(int index) {
  // Four touch layouts, 0 to 3; other numbers leave the current one in place.
  if (index < 0 || index > 3) return;
  world().System<VehicleSettings>().SetTouchControlType(index);
}

// Counts from 0 while the fields and the log count from 1: 0 picks Filter1 and logs "filter1", 5
// picks Filter6. The range check guards the array access below. The choice is not stored, so it
// does not carry over when the scene is loaded again.
void SceneSettingsLoader::FilterSwitchet(int NumFilter) {
  if (NumFilter < 0 || NumFilter > 5) return;
  const std::shared_ptr<PostProcessProfile>* filters[] = {&Filter1, &Filter2, &Filter3,
                                                          &Filter4, &Filter5, &Filter6};
  for (const EntityRef& c : PostProcessorCamera) {
    Entity* cam = c.get();
    if (!cam) continue;
    // Every effect on every listed camera gets the same profile, so one filter applies to the
    // whole view.
    for (PostProcessing* p : cam->GetComponents<PostProcessing>()) p->profile = *filters[NumFilter];
    world().log().Info("filter" + std::to_string(NumFilter + 1));
  }
}

// Loads the active scene again by its build index. Options written to the store survive this,
// since Start reads them back; without an active scene nothing happens.
void SceneSettingsLoader::RestartScene() {
  if (Scene* s = world().scenes().activeScene()) world().scenes().LoadScene(s->buildIndex());
}

void SceneSettingsLoader::switchmenu(int switchindex) {
  // ShowOne would hide all four menus for a number outside the list, so such a number is dropped
  // and the open menu stays.
  if (switchindex < 0 || switchindex > 3) return;
  // Weather is 2 and graphics 3, which is not the order in which the fields are described above.
  ShowOne({&GamePlayMenu, &ControllerMenu, &WeatherMenu, &GraphicMenu}, switchindex);
}

void SceneSettingsLoader::SetControlType(int type) {
  // The indicator moves only when VehicleSettings reports that it took the type, so a refused type
  // leaves the display unchanged.
  if (world().System<VehicleSettings>().SetControlType(type)) ShowControlType(type);
}

// 0 is keyboard, 1 touch and 2 gamepad; any other type leaves all three dark. Start uses it too,
// for the type already in force.
void SceneSettingsLoader::ShowControlType(int type) {
  ShowOne({&KeyboardIndicator, &TouchIndicator, &GamepadIndicator}, type);
}

}  // namespace kc
