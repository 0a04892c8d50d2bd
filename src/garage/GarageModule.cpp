/*
 * Registers the garage's component types with the engine, after the modules the garage builds on
 * have registered theirs. The other module functions are called in turn from here, so a caller
 * needs just this one call.
 */
#include "garage/GarageModule.h"

#include "platform/core/CoreModule.h"
#include "platform/prefs/PrefsModule.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/vehicle/VehicleModule.h"
#include "platform/kit/KitModule.h"
#include "props/PropsModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterGarageModule() {
  // Comes before the registrations so that a repeated call does not run them again.
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterPrefsModule();
  RegisterAnimModule();
  RegisterAudioModule();
  RegisterInputModule();
  RegisterRenderModule();
  RegisterUiModule();
  RegisterVehicleModule();
  RegisterKitModule();
  RegisterPropsModule();
  // A new component of the garage needs a line here as well as KC_COMPONENT in its own source
  // file. Helpers such as MoneyText and PartObjects have no line because they are not components.
  KC_REGISTER_COMPONENT(AcitveorDeacCall);
  KC_REGISTER_COMPONENT(ActiveSpoiler);
  KC_REGISTER_COMPONENT(BalanceText);
  KC_REGISTER_COMPONENT(CameraController);
  KC_REGISTER_COMPONENT(CameraZoom);
  KC_REGISTER_COMPONENT(CarContainerAnimation);
  KC_REGISTER_COMPONENT(CarController);
  KC_REGISTER_COMPONENT(CarMenuManager);
  KC_REGISTER_COMPONENT(CarSelector);
  KC_REGISTER_COMPONENT(CheatController);
  KC_REGISTER_COMPONENT(FrontPlateScript);
  KC_REGISTER_COMPONENT(GarageNotice);
  KC_REGISTER_COMPONENT(LookTarget);
  KC_REGISTER_COMPONENT(RandomTuning);
  KC_REGISTER_COMPONENT(ShowroomToys);
  KC_REGISTER_COMPONENT(SkipCutScene);
  KC_REGISTER_COMPONENT(TuningController);
  KC_REGISTER_COMPONENT(TuningLoader);
  KC_REGISTER_COMPONENT(TurntableFacing);
}

}  // namespace kc
