#include "platform/kit/KitModule.h"

#include "platform/core/CoreModule.h"
#include "platform/prefs/PrefsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterKitModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterPrefsModule();
  RegisterRenderModule();
  RegisterUiModule();
  KC_REGISTER_COMPONENT(DecalPainterScreen);
  KC_REGISTER_COMPONENT(LocationScreen);
  KC_REGISTER_COMPONENT(PerformanceUpgradeScreen);
  KC_REGISTER_COMPONENT(WheelAlignmentScreen);
  KC_REGISTER_COMMAND(livery);
}

}  // namespace kc
