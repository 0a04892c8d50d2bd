// Button sounds: plays clip i of its list on its one sound source, cutting off whatever
// that source was playing.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace kc {

class ButtonSound : public Component {
 public:
  Ref<AudioSource> Source;
  std::vector<std::shared_ptr<AudioClip>> Clips;

  static void Describe(Schema<ButtonSound>& s);
  // An index outside the list does nothing.
  void MakeSound(int i);
};

}  // namespace kc
