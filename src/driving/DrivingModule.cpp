/*
 * Registers the component types of the driving module after those of the modules it uses. A single
 * call to RegisterDrivingModule is enough for a program that needs the free-roam drive, because
 * each used module is registered from here through its own function.
 */
#include "driving/DrivingModule.h"

#include "platform/core/CoreModule.h"
#include "platform/prefs/PrefsModule.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/vehicle/VehicleModule.h"
#include "platform/kit/KitModule.h"
#include "platform/traffic/TrafficModule.h"
#include "platform/net/NetModule.h"
#include "props/PropsModule.h"
#include "garage/GarageModule.h"
#include "appearance/AppearanceModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterDrivingModule() {
  // Has to stay first: it guards everything below against a second run when several callers
  // register this module.
  KC_MODULE_ONCE();
  // The used modules come before the components of this one, so that what they provide is
  // registered by the time the driving types are added.
  RegisterCoreModule();
  RegisterPrefsModule();
  RegisterAnimModule();
  RegisterAudioModule();
  RegisterInputModule();
  RegisterPhysicsModule();
  RegisterRenderModule();
  RegisterUiModule();
  RegisterVehicleModule();
  RegisterKitModule();
  RegisterTrafficModule();
  RegisterNetModule();
  RegisterPropsModule();
  RegisterGarageModule();
  RegisterAppearanceModule();
  // The headers of these types are not included here, so each name must match the KC_COMPONENT
  // line in the component's own source file. A new component needs both lines.
  KC_REGISTER_COMPONENT(BreakEffects);
  KC_REGISTER_COMPONENT(CameraLoadOptions);
  KC_REGISTER_COMPONENT(CarCameraConfig);
  KC_REGISTER_COMPONENT(CarDirt);
  KC_REGISTER_COMPONENT(CarFinderComponents);
  KC_REGISTER_COMPONENT(CarSpawner);
  KC_REGISTER_COMPONENT(CarWashManager);
  KC_REGISTER_COMPONENT(DamagePanelTurnOff);
  KC_REGISTER_COMPONENT(DistanceStatus);
  KC_REGISTER_COMPONENT(DashboardDisplay);
  KC_REGISTER_COMPONENT(FindObjectOnStart);
  KC_REGISTER_COMPONENT(GameOptions);
  KC_REGISTER_COMPONENT(GlassBreak);
  KC_REGISTER_COMPONENT(GridManager);
  KC_REGISTER_COMPONENT(GridRange);
  KC_REGISTER_COMPONENT(GuiAnimSpeedometer);
  KC_REGISTER_COMPONENT(HoldToHide);
  KC_REGISTER_COMPONENT(HoldToHideMenu);
  KC_REGISTER_COMPONENT(MaxMapCameraLocation);
  KC_REGISTER_COMPONENT(MeshShadowEnable);
  KC_REGISTER_COMPONENT(otvaranie);
  KC_REGISTER_COMPONENT(OverheatSmoke);
  KC_REGISTER_COMPONENT(PostProccesEnabler);
  KC_REGISTER_COMPONENT(RedBrakeRotor);
  KC_REGISTER_COMPONENT(SceneSettingsLoader);
  KC_REGISTER_COMPONENT(TimeRespawn);
  KC_REGISTER_COMPONENT(TravelDistanceAndDirt);
  KC_REGISTER_COMPONENT(TouchHoldButton);
  KC_REGISTER_COMPONENT(TriggerCallService);
  KC_REGISTER_COMPONENT(VolumeSettings);
}

}  // namespace kc
