#include "platform/rooms/RoomsModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"

namespace kc {

// The server has no components: it runs beside a World (embedded) or without one.
void RegisterRoomsModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
}

}  // namespace kc
