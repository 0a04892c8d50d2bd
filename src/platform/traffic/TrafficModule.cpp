/*
 * Registers the traffic generator as a component, once the core, physics, render and vehicle
 * modules it is built on have been registered.
 */
#include "platform/traffic/TrafficModule.h"

#include "platform/core/CoreModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/vehicle/VehicleModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterTrafficModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterPhysicsModule();
  RegisterRenderModule();
  RegisterVehicleModule();
  KC_REGISTER_COMPONENT(TrafficGenerator);
}

}  // namespace kc
