/*
 * Registers the animation components, their asset loaders and the animator command, after the core
 * module has been registered.
 */
#include "platform/anim/AnimModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterAnimModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  KC_REGISTER_COMPONENT(Animation);
  KC_REGISTER_COMPONENT(Animator);
  KC_REGISTER_LOADER(AnimationClip);
  KC_REGISTER_LOADER(AnimatorController);
  KC_REGISTER_COMMAND(animator);
}

}  // namespace kc
