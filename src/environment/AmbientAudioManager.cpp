#include "environment/AmbientAudioManager.h"

#include <algorithm>
#include <cctype>

#include "environment/Ease.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace kc {

void AmbientAudioManager::Describe(Schema<AmbientAudioManager>& s) {
  s.Field("dayAmbient", &AmbientAudioManager::dayAmbient);
  s.Field("nightAmbient", &AmbientAudioManager::nightAmbient);
  s.Field("rainAmbient", &AmbientAudioManager::rainAmbient);
  s.Field("fadeDuration", &AmbientAudioManager::fadeDuration).Unit("seconds");
  s.Field("currentBaseAmbient", &AmbientAudioManager::currentBaseAmbient);
  s.Op("PlayBaseAmbient", &AmbientAudioManager::PlayBaseAmbient);
  s.Op("EnableRain", &AmbientAudioManager::EnableRain);
}
KC_COMPONENT(AmbientAudioManager);

void AmbientAudioManager::PlayBaseAmbient(const std::string& type) {
  std::string lower = type;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  Ref<AudioSource> selected;
  if (lower == "day") {
    selected = dayAmbient;
  } else if (lower == "night") {
    selected = nightAmbient;
  } else {
    world().log().Warning("Unknown base ambient: " + type);
    return;
  }
  if (selected == currentBaseAmbient) return;
  StopRoutine(baseFade_);
  baseFade_ = StartRoutine(BaseFade(currentBaseAmbient, selected));
  currentBaseAmbient = selected;
}

void AmbientAudioManager::EnableRain(bool enable) {
  StopRoutine(rainFade_);
  rainFade_ = StartRoutine(RainFade(rainAmbient, enable));
}

// The old loop ramps down from the base level and the new one up from silence, whatever
// they played at before (an interrupted fade makes the volumes jump). Plain functions that
// hand their steps to ease::Run: what they capture is taken when they are called.
Routine AmbientAudioManager::BaseFade(Ref<AudioSource> from, Ref<AudioSource> to) {
  if (AudioSource* t = to.get(); t && !t->isPlaying()) {
    t->volume = 0;
    t->Play();
  }
  return ease::Run(
      time(), fadeDuration,
      [from, to](float t) {
        if (AudioSource* f = from.get()) f->volume = kBaseVolume * (1 - t);
        if (AudioSource* n = to.get()) n->volume = kBaseVolume * t;
      },
      [from, to] {
        if (AudioSource* f = from.get()) {
          f->volume = 0;
          f->Stop();
        }
        if (AudioSource* n = to.get()) n->volume = kBaseVolume;
      });
}

// Starts from the volume the layer has now, so a fade that turns round does not jump.
Routine AmbientAudioManager::RainFade(Ref<AudioSource> source, bool enable) {
  AudioSource* s = source.get();
  if (!s) return {};
  if (enable && !s->isPlaying()) {
    s->volume = 0;
    s->Play();
  }
  const float start = s->volume;
  const float target = enable ? kRainVolume : 0.0f;
  return ease::Run(
      time(), fadeDuration,
      [source, start, target](float t) {
        if (AudioSource* a = source.get()) a->volume = start + (target - start) * t;
      },
      [source, target, enable] {
        if (AudioSource* a = source.get()) {
          a->volume = target;
          if (!enable) a->Stop();
        }
      });
}

}  // namespace kc
