/*
 * Registers the core module and adds no types of its own.
 */
#include "platform/device/DeviceModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterDeviceModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
}

}  // namespace kc
