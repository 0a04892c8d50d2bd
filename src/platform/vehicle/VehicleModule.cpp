/*
 * Registers the vehicle components and the two console commands, together with the modules they
 * build on.
 */
#include "platform/vehicle/VehicleModule.h"

#include "platform/core/CoreModule.h"
#include "platform/input/InputModule.h"
#include "platform/prefs/PrefsModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterVehicleModule() {
  KC_MODULE_ONCE();
  // The modules used here go first, so their registrations are in place before the vehicle types
  // are added.
  RegisterCoreModule();
  RegisterPrefsModule();
  RegisterInputModule();
  RegisterPhysicsModule();
  KC_REGISTER_COMPONENT(ChaseCamera);
  KC_REGISTER_COMPONENT(VehicleController);
  KC_REGISTER_COMPONENT(VehicleDashboard);
  KC_REGISTER_COMPONENT(VehicleInfoLabel);
  KC_REGISTER_COMMAND(drive);
  KC_REGISTER_COMMAND(vehicles);
}

}  // namespace kc
