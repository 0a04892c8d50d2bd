#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/RefList.h"

namespace kc {

AudioSystem::AudioSystem(World& world) : world_(world) {
  if (!world_.options().headless) OpenDevice();
}

AudioSystem::~AudioSystem() { CloseDevice(); }

void AudioSystem::Callback(void* self, uint8_t* stream, int bytes) {
  static_cast<AudioSystem*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream),
                                              bytes / static_cast<int>(2 * sizeof(float)));
}

bool AudioSystem::OpenDevice() {
  if (device_) return true;
  if (!sdlAudio_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      world_.log().Warning(std::string("sound is off: SDL audio does not start (") + SDL_GetError() + ")");
      return false;
    }
    sdlAudio_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = kOutputRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = [](void* self, Uint8* stream, int bytes) { Callback(self, stream, bytes); };
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    // A machine with no sound card: the default driver starts but cannot open a device.
    std::string why = SDL_GetError();
    const char* driver = SDL_GetCurrentAudioDriver();
    world_.log().Warning("no sound device on the \"" + std::string(driver ? driver : "?") + "\" driver (" +
                         why + "); using the dummy driver");
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") == 0) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (!device_) {
    world_.log().Warning(std::string("sound is off: no audio device opens (") + SDL_GetError() + ")");
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  world_.log().Info(std::string("sound through the \"") + SDL_GetCurrentAudioDriver() + "\" driver");
  return true;
}

void AudioSystem::CloseDevice() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (sdlAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
  }
}

void AudioSystem::SetVolume(float v) {
  volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  mixer_.SetMasterGain(volume_);
}

void AudioSystem::Add(AudioSource* s) { AddOnce(sources_, s); }
void AudioSystem::Remove(AudioSource* s) { RemoveFrom(sources_, s); }
void AudioSystem::Add(AudioListener* l) { AddOnce(listeners_, l); }
void AudioSystem::Remove(AudioListener* l) { RemoveFrom(listeners_, l); }

AudioListener* AudioSystem::listener() const {
  for (const Ref<AudioListener>& r : listeners_)
    if (AudioListener* l = r.get(); l && l->IsActiveAndEnabled()) return l;
  return nullptr;
}

void AudioSystem::OnEndFrame() {
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r.get(); });
  std::erase_if(listeners_, [](const Ref<AudioListener>& r) { return !r.get(); });
  for (const Ref<AudioSource>& r : sources_)
    if (AudioSource* s = r.get()) s->Refresh(*this);
  if (!device_) mixer_.Advance(world_.time().unscaledDeltaTime);
  mixer_.Reap();
}

static std::optional<Json> SoundCommand(Console& console, const ConsoleArgs& a) {
  auto& s = static_cast<AudioSource&>(console.ComponentAt(a[1], "AudioSource"));
  return Json{{"value",
               {{"clip", s.clip ? Json(s.clip->Describe()) : Json(nullptr)},
                {"playing", s.isPlaying()},
                {"volume", FloatJson(s.volume)},
                {"loop", s.loop}}}};
}
KC_CONSOLE_COMMAND(sound, "sound", "sound PATH", SoundCommand);

}  // namespace kc
