// The sound of a World: the voice mixer, the sources and listeners, and the output. With
// a window (World not headless) it opens an SDL audio device whose callback mixes the
// voices; with no sound card it falls back to SDL's dummy driver. Headless (tests, the
// console) there is no device: the voices move on with the World's real frame time at the
// end of every frame, so a clip that does not loop stops playing when it has run out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/VoiceMixer.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace kc {

class AudioSource;
class AudioListener;

class AudioSystem : public WorldSystem {
 public:
  static constexpr int kOutputRate = 48000;

  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  VoiceMixer& mixer() { return mixer_; }
  World& world() { return world_; }
  bool hasDevice() const { return device_ != 0; }
  // Opens the sound device (done at creation unless headless). False when none opened.
  bool OpenDevice();
  void CloseDevice();

  void SetPauseAll(bool paused) { mixer_.SetPauseAll(paused); }
  bool pausedAll() const { return mixer_.pauseAll(); }
  void SetVolume(float v);
  float volume() const { return volume_; }

  void Add(AudioSource* s);
  void Remove(AudioSource* s);
  void Add(AudioListener* l);
  void Remove(AudioListener* l);
  AudioListener* listener() const;

  // Refreshes every source's voices, moves the voices on when there is no device, and
  // forgets finished voices.
  void OnEndFrame() override;
  SystemPlace place() const override { return SystemPlace::Audio; }

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);

  World& world_;
  VoiceMixer mixer_{kOutputRate};
  uint32_t device_ = 0;
  bool sdlAudio_ = false;  // this system holds a reference on SDL's audio subsystem
  float volume_ = 1;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace kc
