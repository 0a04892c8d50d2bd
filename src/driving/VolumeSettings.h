// A pair of volume sliders: each moves the volume of its sound source while the player
// drags it. Nothing is stored.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class AudioSource;
class Slider;

class VolumeSettings : public Component {
 public:
  Ref<Slider> musicVolume;
  Ref<Slider> effectsVolume;
  Ref<AudioSource> musicPlayer;
  Ref<AudioSource> effectsPlayer;

  static void Describe(Schema<VolumeSettings>& s);
  void Start() override;
};

}  // namespace kc
