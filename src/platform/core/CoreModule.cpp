/*
 * Registers the Prefab asset loader; calling it again adds nothing.
 */
#include "platform/core/CoreModule.h"

#include "platform/core/Module.h"

namespace kc {

void RegisterCoreModule() {
  KC_MODULE_ONCE();
  KC_REGISTER_LOADER(Prefab);
}

}  // namespace kc
