#include "environment/EnvironmentModule.h"

#include "driving/DrivingModule.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/prefs/PrefsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/vehicle/VehicleModule.h"

namespace kc {

void RegisterEnvironmentModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterPrefsModule();
  RegisterAnimModule();
  RegisterAudioModule();
  RegisterPhysicsModule();
  RegisterRenderModule();
  RegisterUiModule();
  RegisterVehicleModule();
  RegisterDrivingModule();
}

}  // namespace kc
