#include "online/OnlineModule.h"

#include "appearance/AppearanceModule.h"
#include "driving/DrivingModule.h"
#include "environment/EnvironmentModule.h"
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
  RegisterEnvironmentModule();
  // Rooms and the networked car.
  KC_REGISTER_COMPONENT(OnlineRoomManager);
  KC_REGISTER_COMPONENT(ChatLineView);
  KC_REGISTER_COMPONENT(RoomListEntry);
  KC_REGISTER_COMPONENT(CheckConnection);
  // The owner's paint and parts on every peer.
  KC_REGISTER_COMPONENT(PaintLoaderOnline);
  KC_REGISTER_COMPONENT(TuningLoaderOnline);
  // The local player's car.
  KC_REGISTER_COMPONENT(GridManagerOnline);
  KC_REGISTER_COMPONENT(MaxMapCameraLocationOnline);
  KC_REGISTER_COMPONENT(FollowTargetOnline);
  KC_REGISTER_COMPONENT(IsMineActive);
  KC_REGISTER_COMPONENT(IsMineDelete);
  // Props switched on every peer.
  KC_REGISTER_COMPONENT(animOnline);
  KC_REGISTER_COMPONENT(anima3Online);
  KC_REGISTER_COMPONENT(anima4Online);
  KC_REGISTER_COMPONENT(ActiveComponentOnline);
  KC_REGISTER_COMPONENT(ButtonObjActivatorOnline);
  KC_REGISTER_COMPONENT(CarHornOnline);
  KC_REGISTER_COMPONENT(WipersOnline);
  KC_REGISTER_COMPONENT(NoCollisionZone);
  KC_REGISTER_COMPONENT(OpenGateOnline);
  KC_REGISTER_COMPONENT(MaterialColorCopierOnline);
  // The room's weather and clock.
  KC_REGISTER_COMPONENT(DayNightCycleOnline);
  KC_REGISTER_COMPONENT(RandomWeatherGeneratorOnline);
  // The room panel of the online HUD.
  KC_REGISTER_COMPONENT(OnlineRoomPanel);
}

}  // namespace kc
