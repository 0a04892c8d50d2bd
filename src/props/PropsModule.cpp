#include "props/PropsModule.h"

#include "platform/core/CoreModule.h"
#include "platform/anim/AnimModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterPropsModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  RegisterAnimModule();
  RegisterAudioModule();
  KC_REGISTER_COMPONENT(ActiveComponent);
  KC_REGISTER_COMPONENT(Anim2ControllOnline);
  KC_REGISTER_COMPONENT(ButtonObjActivator);
  KC_REGISTER_COMPONENT(CarHorn);
  KC_REGISTER_COMPONENT(Wipers);
  KC_REGISTER_COMPONENT(anim);
  KC_REGISTER_COMPONENT(anima3);
  KC_REGISTER_COMPONENT(anima4);
  KC_REGISTER_COMPONENT(anima5);
}

}  // namespace kc
