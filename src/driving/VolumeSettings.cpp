/*
 * Links each slider to its sound source by a change listener added in Start. The slider's initial
 * position is not applied there, so a source keeps its own volume until the slider reports a
 * change.
 */
#include "driving/VolumeSettings.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"

namespace kc {

namespace {
void Follow(Component& owner, const Ref<Slider>& slider, const Ref<AudioSource>& source) {
  Slider* s = slider.get();
  if (!s) return;
  // The listener outlives this call, so it captures its own Ref and looks the source up at every
  // change.
  Ref<AudioSource> target = source;
  s->onValueChanged.AddListener(&owner, [target](const Value& v) {
    Value f;
    if (AudioSource* a = target.get(); a && ConvertValue(v, ArgKind::Float, f))
      a->volume = std::get<float>(f);
  });
}
}  // namespace

void VolumeSettings::Describe(Schema<VolumeSettings>& s) {
  s.Field("musicVolume", &VolumeSettings::musicVolume);
  s.Field("effectsVolume", &VolumeSettings::effectsVolume);
  s.Field("musicPlayer", &VolumeSettings::musicPlayer);
  s.Field("effectsPlayer", &VolumeSettings::effectsPlayer);
}
KC_COMPONENT(VolumeSettings);

// F.
void VolumeSettings::Start() {
  Follow(*this, musicVolume, musicPlayer);
  Follow(*this, effectsVolume, effectsPlayer);
}

}  // namespace kc
