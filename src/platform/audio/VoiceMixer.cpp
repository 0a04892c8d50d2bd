/*
 * Keeps a list of voices and resamples, scales and sums them into stereo output. Public calls that
 * touch the voices take mutex_, while Find, Running and Wrap rely on the caller holding it where
 * the voice is already in the list. A voice that stops or runs out is just marked ended; it stays
 * in the list until Reap removes it. Mix and Advance are two ways to move positions on, so one
 * stretch of time should go through one of them, not both.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kc {

namespace {
// NaN, infinite and negative gains become silence; gains above 1 pass, since Mix clamps the sum.
float SafeGain(float g) { return std::isfinite(g) && g > 0 ? g : 0.0f; }
// A rate that is not finite falls back to normal speed; negative ones become 0, which holds the
// position still.
float SafePitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, 3.0f) : 1.0f; }
}  // namespace

VoiceMixer::VoiceMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 48000) {}

// Id 0 finds nothing, because Start never hands it out. The pointer holds until voices_ changes,
// so use it under the same lock.
VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

VoiceMixer::VoiceId VoiceMixer::Start(std::shared_ptr<const AudioClip> clip, float gain, float pitch,
                                      bool loop, bool ignorePause, double startSeconds) {
  if (!clip) return 0;
  std::lock_guard lock(mutex_);
  Voice v;
  v.id = nextId_++;
  // When the counter overflows, skips 0, which means "no voice".
  if (nextId_ == 0) nextId_ = 1;
  // Has to read the sample rate before the clip is moved away below. At 44100 Hz, 0.5 s is
  // position 22050.
  v.position = std::isfinite(startSeconds) && startSeconds > 0 ? startSeconds * clip->sampleRate : 0;
  v.clip = std::move(clip);
  v.gain = SafeGain(gain);
  v.pitch = SafePitch(pitch);
  v.loop = loop;
  v.ignorePause = ignorePause;
  // A start past the end wraps when looping and otherwise ends the voice at once, so the returned
  // id may already be inactive.
  Wrap(v);
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void VoiceMixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->ended = true;
}

void VoiceMixer::SetPaused(VoiceId id, bool paused) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->paused = paused;
}

void VoiceMixer::SetGain(VoiceId id, float gain) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->gain = SafeGain(gain);
}

void VoiceMixer::SetPitch(VoiceId id, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->pitch = SafePitch(pitch);
}

void VoiceMixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->loop = loop;
}

void VoiceMixer::SetIgnorePause(VoiceId id, bool ignore) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->ignorePause = ignore;
}

bool VoiceMixer::IsActive(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && !v->ended;
}

bool VoiceMixer::IsPaused(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && !v->ended && v->paused;
}

double VoiceMixer::Time(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  if (!v || v->ended) return 0;
  return v->position / v->clip->sampleRate;
}

void VoiceMixer::SetTime(VoiceId id, double seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(id);
  if (!v || v->ended || !std::isfinite(seconds)) return;
  // Negative times go to the start. Seeking past the end of a clip that does not loop ends the
  // voice.
  v->position = std::max(0.0, seconds) * v->clip->sampleRate;
  Wrap(*v);
}

void VoiceMixer::SetPauseAll(bool paused) {
  std::lock_guard lock(mutex_);
  pauseAll_ = paused;
}

bool VoiceMixer::pauseAll() const {
  std::lock_guard lock(mutex_);
  return pauseAll_;
}

void VoiceMixer::SetMasterGain(float gain) {
  std::lock_guard lock(mutex_);
  masterGain_ = SafeGain(gain);
}

size_t VoiceMixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

bool VoiceMixer::Running(const Voice& v) const {
  return !v.ended && !v.paused && (!pauseAll_ || v.ignorePause);
}

// Brings the position back inside the clip (looping) or ends the voice.
void VoiceMixer::Wrap(Voice& v) {
  double frames = static_cast<double>(v.clip->frames());
  // An empty clip ends even when looping, as fmod by zero would make the position NaN.
  if (frames <= 0) {
    v.ended = true;
    return;
  }
  // In a clip of 1000 frames, position 2300 becomes 300 when looping, which keeps the overshoot so
  // loops stay in time.
  if (v.position < frames) return;
  if (v.loop)
    v.position = std::fmod(v.position, frames);
  else
    v.ended = true;
}

void VoiceMixer::Advance(double seconds) {
  if (!(seconds > 0)) return;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (!Running(v)) continue;
    // Counts clip frames, not output frames: 0.5 s of a 44100 Hz clip at pitch 2 moves 44100
    // frames.
    v.position += seconds * v.clip->sampleRate * v.pitch;
    Wrap(v);
  }
}

void VoiceMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  // Voices add to the buffer, so it must start silent; this also covers having no running voices.
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (!Running(v)) continue;
    const AudioClip& c = *v.clip;
    const int64_t n = c.frames();
    // Clip frames per output frame: a 24000 Hz clip at pitch 1 into 48000 Hz output steps by 0.5.
    const double step = static_cast<double>(c.sampleRate) * v.pitch / outputRate_;
    const float g = v.gain * masterGain_;
    const bool stereo = c.channels == 2;
    for (int i = 0; i < frames; ++i) {
      // Checked before reading, so i0 stays inside the clip; a voice that ends here leaves the
      // rest of the buffer to the others.
      if (v.position >= static_cast<double>(n)) {
        Wrap(v);
        if (v.ended) break;
      }
      int64_t i0 = static_cast<int64_t>(v.position);
      float frac = static_cast<float>(v.position - static_cast<double>(i0));
      // Past the last frame, a loop blends into its first frame, and a clip played once holds its
      // last. Position 2.25 blends a quarter of the way from frame 2 to frame 3.
      int64_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
      float l = c.Sample(i0, 0) + (c.Sample(i1, 0) - c.Sample(i0, 0)) * frac;
      float r = stereo ? c.Sample(i0, 1) + (c.Sample(i1, 1) - c.Sample(i0, 1)) * frac : l;
      out[2 * i] += l * g;
      out[2 * i + 1] += r * g;
      v.position += step;
    }
    // Settles a voice that reached its end exactly at the buffer's edge, so IsActive is right
    // before the next mix.
    if (!v.ended) Wrap(v);
  }
  // Clamped after summing: two voices at 0.8 reach 1.6 and come out as 1.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void VoiceMixer::Reap() {
  // Declared before the lock because locals are destroyed in reverse order.
  std::vector<std::shared_ptr<const AudioClip>> released;  // freed after the lock is gone
  std::lock_guard lock(mutex_);
  auto it = std::remove_if(voices_.begin(), voices_.end(), [&](Voice& v) {
    if (!v.ended) return false;
    released.push_back(std::move(v.clip));
    return true;
  });
  voices_.erase(it, voices_.end());
}

}  // namespace kc
