// Plays sounds on its entity: one clip at a time with Play/Stop/Pause, plus one-shots laid
// over it. Its level is volume × its mixer group's level × distance to the listener
// (by spatialBlend) × the game's overall volume; the AudioSystem refreshes it each frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/core/Component.h"

namespace kc {

class AudioSystem;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback rate, 0..3
  bool loop = false;
  bool playOnAwake = true;  // play whenever the source becomes enabled
  bool mute = false;
  float spatialBlend = 0;             // 0: the same everywhere; 1: fades with distance to the listener
  float minDistance = 1;              // metres: full level inside
  float maxDistance = 500;            // metres: no further fading beyond
  bool ignoreListenerPause = false;   // keeps playing while all sound is paused (menus)
  std::shared_ptr<AudioMixer> mixer;  // the output mixer; none: straight to the master
  std::string mixerGroup;             // a group of that mixer; empty: its master

  static void Describe(Schema<AudioSource>& s);
  void OnEnable() override;
  void OnDisable() override;

  // Plays the clip from its start (or on from where Pause left it).
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // Plays another clip once over whatever plays, at volume × volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);

  // The clip or a one-shot is sounding (a paused source is not; pausing all sound is not
  // stopping, so sources stay "playing" through it).
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;
  void SetTime(float seconds);

  // The level the voices get now; the AudioSystem calls it each frame.
  float Gain(AudioSystem& system);
  // Pushes the current settings to the voices (AudioSystem, each frame).
  void Refresh(AudioSystem& system);

 private:
  VoiceMixer* Mixer() const;
  void WarnOnce(const std::string& text);

  VoiceMixer::VoiceId voice_ = 0;
  std::shared_ptr<AudioClip> playing_;  // the clip voice_ plays
  bool paused_ = false;
  float pendingTime_ = 0;  // SetTime while stopped: where the next Play starts
  struct Shot {
    VoiceMixer::VoiceId id;
    float scale;
  };
  std::vector<Shot> shots_;
  std::vector<std::string> warned_;
};

}  // namespace kc
