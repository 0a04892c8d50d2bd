#include "platform/input/InputModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterInputModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  KC_REGISTER_COMMAND(key);
}

}  // namespace kc
