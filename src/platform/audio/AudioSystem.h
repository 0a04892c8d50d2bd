// The sound of a World: the voice mixer, the sources and listeners, and the output. With
// a window (World not headless) it opens an SDL audio device whose callback mixes the
// voices; with no sound card it falls back to SDL's dummy driver. Headless (tests, the
// console) there is no device: the voices move on with the World's real frame time at the
// end of every frame, so a clip that does not loop stops playing when it has run out.
//
// The mix can be recorded to a WAV file (the console's `sound record FILE SECONDS`): with
// a device the device's callback keeps a copy of every buffer it hands the speakers;
// without one the end of every frame mixes that frame's share of sound through the same
// mixer instead of moving the voices on silently, so a headless recording covers exactly
// the frames' time.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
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

  // ---- recording the mix ----
  struct Recording {
    std::string path;
    double seconds = 0;  // of sound written
    float peak = 0;      // largest sample, 0..1
    float rms = 0;       // root mean square over both channels
    std::string error;   // empty when the file was written
  };
  // Starts recording the next `seconds` of the mixed output (16-bit stereo at
  // kOutputRate). False, with the reason in `why`, when one is running already or the
  // length is not a positive number.
  bool StartRecording(std::string path, float seconds, std::string* why = nullptr);
  bool recording() const { return recording_.load(); }
  // Ends a running recording now and writes what it holds.
  void StopRecording();
  // The recording that finished last (its file is written by then), once.
  std::optional<Recording> TakeFinishedRecording();

  // Refreshes every source's voices, moves the voices on when there is no device (mixing
  // the frame's sound into a running recording), forgets finished voices and writes a
  // recording that is complete.
  void OnEndFrame() override;
  SystemPlace place() const override { return SystemPlace::Audio; }

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);
  void Keep(const float* frames, int count);  // adds mixed frames to the recording
  void FinishRecording();

  std::atomic<bool> recording_{false};
  std::mutex recordMutex_;  // the device's thread adds to recorded_
  std::vector<float> recorded_;
  size_t recordWanted_ = 0;  // samples (two a frame)
  std::string recordPath_;
  double mixCarry_ = 0;  // frames of the headless mix not yet made (fractions of a frame)
  std::vector<float> mixBuffer_;
  std::optional<Recording> finished_;

  World& world_;
  VoiceMixer mixer_{kOutputRate};
  uint32_t device_ = 0;
  bool sdlAudio_ = false;  // this system holds a reference on SDL's audio subsystem
  float volume_ = 1;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace kc
