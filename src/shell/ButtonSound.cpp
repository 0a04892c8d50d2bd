/*
 * Restarts one shared source with a chosen clip, ignoring calls it cannot serve.
 */
#include "shell/ButtonSound.h"

namespace kc {

void ButtonSound::Describe(Schema<ButtonSound>& s) {
  s.Field("Source", &ButtonSound::Source);
  s.Field("Clips", &ButtonSound::Clips);
  s.Op("MakeSound", &ButtonSound::MakeSound);
}
KC_COMPONENT(ButtonSound);

void ButtonSound::MakeSound(int i) {
  if (i < 0 || i >= static_cast<int>(Clips.size())) return;
  AudioSource* src = Source.get();
  if (!src) return;
  src->Stop();
  src->clip = Clips[static_cast<size_t>(i)];
  // Rewinds, so a repeated press plays the clip from its beginning.
  src->SetTime(0);
  src->Play();
}

}  // namespace kc
