/*
 * Registers the physics components and the physics command in a single call, bringing in the core
 * module ahead of them.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterPhysicsModule() {
  KC_MODULE_ONCE();
  // Core is registered from here, so callers need not do it first.
  RegisterCoreModule();
  KC_REGISTER_COMPONENT(BoxCollider);
  KC_REGISTER_COMPONENT(CapsuleCollider);
  KC_REGISTER_COMPONENT(HingeJoint);
  KC_REGISTER_COMPONENT(MeshCollider);
  KC_REGISTER_COMPONENT(Rigidbody);
  KC_REGISTER_COMPONENT(SphereCollider);
  KC_REGISTER_COMPONENT(TerrainCollider);
  KC_REGISTER_COMPONENT(TriggerLogger);
  KC_REGISTER_COMMAND(physics);
}

}  // namespace kc
