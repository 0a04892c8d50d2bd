/*
 * Registers the pad-button component and the key, mouse, wheel, touch and pad console commands,
 * once the core module is registered.
 */
#include "platform/input/InputModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterInputModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  KC_REGISTER_COMPONENT(GamepadButtons);
  KC_REGISTER_COMMAND(key);
  KC_REGISTER_COMMAND(mouse);
  KC_REGISTER_COMMAND(wheel);
  KC_REGISTER_COMMAND(touch);
  KC_REGISTER_COMMAND(pad);
}

}  // namespace kc
