/*
 * Makes the garage kit's screens and console commands known to the engine. Its one function
 * registers the modules the kit builds on first, then the kit's own component types, then the
 * commands.
 */
#include "platform/kit/KitModule.h"

#include "platform/audio/AudioModule.h"
#include "platform/core/CoreModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/prefs/PrefsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/vehicle/VehicleModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterKitModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterPrefsModule();
  RegisterRenderModule();
  RegisterUiModule();
  RegisterAudioModule();
  RegisterPhysicsModule();
  RegisterVehicleModule();
  KC_REGISTER_COMPONENT(DecalPainterScreen);
  KC_REGISTER_COMPONENT(DecalCanvasPad);
  KC_REGISTER_COMPONENT(LocationScreen);
  KC_REGISTER_COMPONENT(PerformanceUpgradeScreen);
  KC_REGISTER_COMPONENT(RepairScreen);
  KC_REGISTER_COMPONENT(SettingsScreen);
  KC_REGISTER_COMPONENT(WheelAlignmentScreen);
  KC_REGISTER_COMPONENT(WorkshopCarLoader);
  KC_REGISTER_COMMAND(livery);
  // The bare name is the first argument of KC_CONSOLE_COMMAND in KitCommands.cpp, not the quoted
  // word typed at the console.
  KC_REGISTER_COMMAND(decal);
}

}  // namespace kc
