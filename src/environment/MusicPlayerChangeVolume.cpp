/*
 * Keeps the stored volume, the player's audio source and the slider in step. Start reads the store
 * and passes the value on to the other two, while ChangeVolume brings the incoming value into
 * range first, so that the store and the source get the same number.
 */
#include "environment/MusicPlayerChangeVolume.h"

#include "environment/MusicKeys.h"
#include "environment/MusicPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"

namespace kc {

namespace {
void SetPlayerVolume(World& world, float v) {
  if (MusicPlayer* p = MusicPlayer::Find(world))
    if (AudioSource* s = p->Source.get()) s->volume = v;
}
}  // namespace

void MusicPlayerChangeVolume::Describe(Schema<MusicPlayerChangeVolume>& s) {
  s.Field("VolumeSlider", &MusicPlayerChangeVolume::VolumeSlider);
  s.Op("ChangeVolume", &MusicPlayerChangeVolume::ChangeVolume);
}
KC_COMPONENT(MusicPlayerChangeVolume);

void MusicPlayerChangeVolume::Start() {
  // Without a living player the slider is left as it is.
  if (!MusicPlayer::Find(world())) return;
  const float v = musickeys::StoredVolume(world());
  SetPlayerVolume(world(), v);
  if (Slider* slider = VolumeSlider.get()) slider->SetValue(v);
}

void MusicPlayerChangeVolume::ChangeVolume(float volume) {
  const float v = musickeys::SafeVolume(volume);
  Prefs(world()).SetFloat(musickeys::kMusicVolume, v);
  SetPlayerVolume(world(), v);
}

}  // namespace kc
