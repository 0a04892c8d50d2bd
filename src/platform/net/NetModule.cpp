/*
 * Brings in the modules that networking builds on first, then adds its own types, loader and
 * command.
 */
#include "platform/net/NetModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/prefs/PrefsModule.h"
#include "platform/rooms/RoomsModule.h"
#include "platform/vehicle/VehicleModule.h"

namespace kc {

void RegisterNetModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterPrefsModule();
  RegisterPhysicsModule();
  RegisterVehicleModule();
  RegisterRoomsModule();
  KC_REGISTER_COMPONENT(NetworkView);
  KC_REGISTER_COMPONENT(VehicleNetworkSync);
  KC_REGISTER_COMPONENT(ChatList);
  KC_REGISTER_LOADER(OnlineVehicleList);
  // This name must match the first argument of KC_CONSOLE_COMMAND in NetConsole.cpp, not the
  // quoted string.
  KC_REGISTER_COMMAND(net);
}

}  // namespace kc
