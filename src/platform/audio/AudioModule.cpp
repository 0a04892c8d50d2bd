#include "platform/audio/AudioModule.h"

#include "platform/core/CoreModule.h"
#include "platform/core/Module.h"

namespace kc {

void RegisterAudioModule() {
  KC_MODULE_ONCE();
  RegisterCoreModule();
  KC_REGISTER_COMPONENT(AudioListener);
  KC_REGISTER_COMPONENT(AudioSource);
  KC_REGISTER_LOADER(AudioClip);
  KC_REGISTER_LOADER(AudioMixer);
  KC_REGISTER_COMMAND(soundRecord);  // before `sound PATH`, which would take "record" for a path
  KC_REGISTER_COMMAND(sound);
}

}  // namespace kc
