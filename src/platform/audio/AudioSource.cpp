/*
 * Drives voices in the AudioSystem's VoiceMixer from the component's fields. The main voice plays
 * clip and is tracked by voice_, with 0 for none, while PlayOneShot adds voices in shots_ that
 * sound alongside it. Refresh carries the current gain, pitch and pause setting to voices already
 * running, so field changes are heard without another Play. Disabling the component stops both
 * kinds.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace kc {

void AudioSource::Describe(Schema<AudioSource>& s) {
  s.Field("clip", &AudioSource::clip);
  s.Field("volume", &AudioSource::volume);
  s.Field("pitch", &AudioSource::pitch);
  s.Field("loop", &AudioSource::loop);
  s.Field("playOnAwake", &AudioSource::playOnAwake);
  s.Field("mute", &AudioSource::mute);
  s.Field("spatialBlend", &AudioSource::spatialBlend);
  s.Field("minDistance", &AudioSource::minDistance).Unit("metres");
  s.Field("maxDistance", &AudioSource::maxDistance).Unit("metres");
  s.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
  s.Field("mixer", &AudioSource::mixer);
  s.Field("mixerGroup", &AudioSource::mixerGroup);
  s.Op("Play", &AudioSource::Play);
  s.Op("Stop", &AudioSource::Stop);
  s.Op("Pause", &AudioSource::Pause);
  s.Op("UnPause", &AudioSource::UnPause);
}
KC_COMPONENT(AudioSource);

void AudioSource::OnEnable() {
  world().System<AudioSystem>().Add(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (AudioSystem* s = world().FindSystem<AudioSystem>()) s->Remove(this);
}

// Null when the world has no audio system, so callers check the result.
VoiceMixer* AudioSource::Mixer() const {
  AudioSystem* s = world().FindSystem<AudioSystem>();
  return s ? &s->mixer() : nullptr;
}

// Remembers the full text, so a message is logged once per source even if Gain meets the same
// problem on each Refresh. A different group name makes a new message.
void AudioSource::WarnOnce(const std::string& text) {
  if (std::find(warned_.begin(), warned_.end(), text) != warned_.end()) return;
  warned_.push_back(text);
  world().log().Warning("AudioSource on " + EntityPathOf(&entity()) + ": " + text);
}

// Multiplies the clamped volume, the mixer group's gain and the distance fade. With minDistance 1,
// maxDistance 10 and a listener 4 away, the fade is 1 / 4 = 0.25; a blend of 0.5 then gives 0.5 +
// 0.5 * 0.25 = 0.625.
float AudioSource::Gain(AudioSystem& system) {
  if (mute) return 0;
  float g = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (mixer) {
    int group = mixerGroup.empty() ? 0 : mixer->FindGroup(mixerGroup);
    if (group < 0) {
      WarnOnce("mixer " + mixer->Describe() + " has no group \"" + mixerGroup + "\"; using its master");
      group = 0;
    }
    g *= mixer->GroupGain(group);
  }
  float blend = std::isfinite(spatialBlend) ? std::clamp(spatialBlend, 0.0f, 1.0f) : 0.0f;
  if (blend > 0) {
    if (AudioListener* l = system.listener()) {
      float d = glm::length(transform().position() - l->transform().position());
      // The floor keeps the fade from becoming 0 / 0 at zero distance, and hi is never below lo,
      // as std::clamp requires. Past hi the fade stays at lo / hi and does not reach 0.
      float lo = std::max(minDistance, 0.01f);
      float hi = std::max(maxDistance, lo);
      float att = lo / std::clamp(d, lo, hi);
      g *= (1 - blend) + blend * att;
    }
  }
  return g;
}

void AudioSource::Refresh(AudioSystem& system) {
  VoiceMixer& m = system.mixer();
  // Another clip put in while one plays stops it, as the next Play would.
  if (voice_ && playing_ != clip) {
    m.Stop(voice_);
    voice_ = 0;
    playing_.reset();
    paused_ = false;
  }
  float g = Gain(system);
  if (voice_) {
    m.SetGain(voice_, g);
    m.SetPitch(voice_, pitch);
    m.SetLoop(voice_, loop);
    m.SetIgnorePause(voice_, ignoreListenerPause);
  }
  // Finished shots are dropped first, so the settings below go only to live voices.
  std::erase_if(shots_, [&](const Shot& s) { return !m.IsActive(s.id); });
  for (const Shot& s : shots_) {
    // The scale given to PlayOneShot is kept with the shot, so a later volume change still
    // respects it.
    m.SetGain(s.id, g * s.scale);
    m.SetPitch(s.id, pitch);
    m.SetIgnorePause(s.id, ignoreListenerPause);
  }
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    WarnOnce("cannot play a disabled audio source");
    return;
  }
  AudioSystem& sys = world().System<AudioSystem>();
  VoiceMixer& m = sys.mixer();
  // Resumes only if the same clip is paused part-way. In other cases Play starts over, even when
  // that clip is sounding now.
  if (voice_ && paused_ && playing_ == clip && m.IsActive(voice_)) {
    UnPause();
    return;
  }
  if (voice_) m.Stop(voice_);
  voice_ = 0;
  paused_ = false;
  playing_ = clip;
  if (!clip) return;
  // A time set while nothing was playing becomes the start position. It is used once, so the next
  // Play begins at 0.
  voice_ = m.Start(clip, Gain(sys), pitch, loop, ignoreListenerPause, pendingTime_);
  pendingTime_ = 0;
}

// Ends the shots as well as the main voice. The source's own state is cleared even when there is
// no mixer, but pendingTime_ is kept.
void AudioSource::Stop() {
  if (VoiceMixer* m = Mixer()) {
    if (voice_) m->Stop(voice_);
    for (const Shot& s : shots_) m->Stop(s.id);
  }
  voice_ = 0;
  playing_.reset();
  paused_ = false;
  shots_.clear();
}

void AudioSource::Pause() {
  VoiceMixer* m = Mixer();
  if (!m) return;
  // A voice that has already ended is not marked paused, so the next Play starts it afresh.
  if (voice_ && m->IsActive(voice_)) {
    m->SetPaused(voice_, true);
    paused_ = true;
  }
  for (const Shot& s : shots_) m->SetPaused(s.id, true);
}

void AudioSource::UnPause() {
  VoiceMixer* m = Mixer();
  if (!m) return;
  if (voice_) m->SetPaused(voice_, false);
  paused_ = false;
  for (const Shot& s : shots_) m->SetPaused(s.id, false);
}

// Shots do not loop and leave voice_ alone, so repeated calls overlap. A negative or non-finite
// scale becomes 0, while values above 1 are kept.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  if (!IsActiveAndEnabled()) {
    WarnOnce("cannot play a disabled audio source");
    return;
  }
  if (!shot) return;
  AudioSystem& sys = world().System<AudioSystem>();
  float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  VoiceMixer::VoiceId id =
      sys.mixer().Start(std::move(shot), Gain(sys) * scale, pitch, false, ignoreListenerPause);
  // An id of 0 means no voice was started, so there is nothing to track.
  if (id) shots_.push_back({id, scale});
}

// Shots count as well as the main voice; paused voices do not.
bool AudioSource::isPlaying() const {
  VoiceMixer* m = Mixer();
  if (!m) return false;
  if (voice_ && m->IsActive(voice_) && !m->IsPaused(voice_)) return true;
  for (const Shot& s : shots_)
    if (m->IsActive(s.id) && !m->IsPaused(s.id)) return true;
  return false;
}

// With no active main voice this returns the position the next Play will start from.
float AudioSource::time() const {
  VoiceMixer* m = Mixer();
  if (voice_ && m && m->IsActive(voice_)) return static_cast<float>(m->Time(voice_));
  return pendingTime_;
}

// Moves the active main voice, paused or not; otherwise the value waits in pendingTime_ for Play.
// Negative and non-finite times become 0.
void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  VoiceMixer* m = Mixer();
  if (voice_ && m && m->IsActive(voice_))
    m->SetTime(voice_, seconds);
  else
    pendingTime_ = seconds;
}

}  // namespace kc
