// Mixes playing voices (a clip, a gain, a pitch, a position) into interleaved stereo float
// frames. Thread-safe: the game thread starts and changes voices, the sound device's
// thread mixes them; with no device the game advances them by the World clock instead.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace kc {

class VoiceMixer {
 public:
  using VoiceId = uint32_t;  // 0 names no voice

  explicit VoiceMixer(int outputRate = 48000);
  int outputRate() const { return outputRate_; }

  VoiceId Start(std::shared_ptr<const AudioClip> clip, float gain, float pitch, bool loop, bool ignorePause,
                double startSeconds = 0);
  void Stop(VoiceId id);
  void SetPaused(VoiceId id, bool paused);
  void SetGain(VoiceId id, float gain);
  void SetPitch(VoiceId id, float pitch);
  void SetLoop(VoiceId id, bool loop);
  void SetIgnorePause(VoiceId id, bool ignore);
  // Has sound left to play: started, not stopped, not past the end (a paused voice counts).
  bool IsActive(VoiceId id) const;
  bool IsPaused(VoiceId id) const;
  // Seconds into its clip; 0 for no voice.
  double Time(VoiceId id) const;
  void SetTime(VoiceId id, double seconds);

  // Pauses every voice that does not ignore the pause (the game's pause-all).
  void SetPauseAll(bool paused);
  bool pauseAll() const;
  void SetMasterGain(float gain);

  // Writes `frames` stereo frames (left, right) into out and moves the voices on.
  void Mix(float* out, int frames);
  // Moves the voices on by `seconds` as if they had been mixed, without output.
  void Advance(double seconds);
  // Forgets voices that have ended (the game thread calls it once a frame, so clips are
  // never released on the device's thread).
  void Reap();
  size_t voiceCount() const;

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in clip frames
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool ignorePause = false;
    bool paused = false;
    bool ended = false;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  bool Running(const Voice& v) const;
  static void Wrap(Voice& v);

  mutable std::mutex mutex_;
  int outputRate_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  bool pauseAll_ = false;
  float masterGain_ = 1;
};

}  // namespace kc
