/*
 * Registers the modules the drone code builds on: core, input for its keys, physics for body and
 * rays, and render.
 */
#include "platform/drone/DroneModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"

namespace kc {

void RegisterDroneModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterInputModule();
  RegisterPhysicsModule();
  RegisterRenderModule();
}

}  // namespace kc
