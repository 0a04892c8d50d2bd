/*
 * Makes the pref console command available, with the core module registered ahead of it.
 */
#include "platform/prefs/PrefsModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterPrefsModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  KC_REGISTER_COMMAND(pref);
}

}  // namespace kc
