#include "online/OnlineModule.h"

#include "appearance/AppearanceModule.h"
#include "driving/DrivingModule.h"
#include "garage/GarageModule.h"
#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"
#include "platform/net/NetModule.h"
#include "props/PropsModule.h"

namespace kc {

void RegisterOnlineModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterNetModule();
  RegisterPropsModule();
  RegisterGarageModule();
  RegisterAppearanceModule();
  RegisterDrivingModule();
}

}  // namespace kc
