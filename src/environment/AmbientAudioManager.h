// The background sound of a driving scene: a day or a night loop, cross-faded when the
// day-night cycle switches between them, and a rain layer faded in and out by the rain
// routines. A base loop plays at volume 0.3, the rain layer at 0.2; every fade takes
// `fadeDuration` seconds of game time. It changes nothing until it is asked.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kc {

class AudioSource;

class AmbientAudioManager : public Component {
 public:
  static constexpr float kBaseVolume = 0.3f;
  static constexpr float kRainVolume = 0.2f;

  // ---- "Base Ambients (Day/Night)" ----
  Ref<AudioSource> dayAmbient;
  Ref<AudioSource> nightAmbient;
  // ---- "Weather Ambients" ----
  Ref<AudioSource> rainAmbient;
  float fadeDuration = 2;  // seconds
  // ---- run time ----
  Ref<AudioSource> currentBaseAmbient;  // the base loop playing or fading in

  static void Describe(Schema<AmbientAudioManager>& s);

  // "day" or "night" in any case: cross-fades to that loop. Any other text only warns.
  void PlayBaseAmbient(const std::string& type);
  // Fades the rain layer in (true) or out and then stops it (false).
  void EnableRain(bool enable);

 private:
  Routine BaseFade(Ref<AudioSource> from, Ref<AudioSource> to);
  Routine RainFade(Ref<AudioSource> source, bool enable);

  RoutineHandle baseFade_, rainFade_;
};

}  // namespace kc
