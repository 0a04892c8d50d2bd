// In a scene: when it starts, switches the music player to this scene's playlist
// ("Tuning" or "Race") and moves the music on by one song (with a fade once a song has
// changed before), also when the playlist stays the same.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kc {

class MusicPlayerChangeSection : public Component {
 public:
  std::string Section;  // "Tuning" or "Race"

  static void Describe(Schema<MusicPlayerChangeSection>& s);
  void Start() override;
};

}  // namespace kc
