#include "photo/PhotoModule.h"

#include "driving/DrivingModule.h"
#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"
#include "platform/device/DeviceModule.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"

namespace kc {

void RegisterPhotoModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterInputModule();
  RegisterRenderModule();
  RegisterUiModule();
  RegisterDeviceModule();
  RegisterDrivingModule();
}

}  // namespace kc
