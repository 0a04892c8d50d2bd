// The car's horn: one audio source holding the horn sound.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace kc {

class CarHorn : public Component {
 public:
  Ref<AudioSource> Carhorn;

  static void Describe(Schema<CarHorn>& s);
  void PlayHorn();
  void StopHorn();
};

}  // namespace kc
