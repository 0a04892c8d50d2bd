// The music volume slider: when it starts it shows the stored "MusicVolume" and gives it
// to the music player; `ChangeVolume` (the slider's value-changed event) stores a new
// volume and applies it at once.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Slider;

class MusicPlayerChangeVolume : public Component {
 public:
  Ref<Slider> VolumeSlider;  // its value is the music volume

  static void Describe(Schema<MusicPlayerChangeVolume>& s);
  void Start() override;
  // A volume that is not a number is 1; others are kept within 0..1.
  void ChangeVolume(float volume);
};

}  // namespace kc
