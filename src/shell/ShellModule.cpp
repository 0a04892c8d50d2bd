#include "shell/ShellModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterShellModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  KC_REGISTER_COMPONENT(DemoBlinker);
  KC_REGISTER_COMPONENT(DemoDelayedCall);
  KC_REGISTER_COMPONENT(DemoSpawner);
}

}  // namespace kc
