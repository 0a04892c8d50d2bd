// Where the game hears from: sources with a spatial blend fade with their distance to the
// first enabled listener. Also the door to the game-wide pause and volume of all sound.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class World;

class AudioListener : public Component {
 public:
  static void Describe(Schema<AudioListener>& s);
  void OnEnable() override;
  void OnDisable() override;

  // Pauses or resumes every source that does not ignore the pause.
  static void SetPause(World& world, bool paused);
  static bool IsPaused(World& world);
  // Overall volume, 0..1.
  static void SetVolume(World& world, float volume);
  static float Volume(World& world);
};

}  // namespace kc
