/*
 * Reads the stored music volume and makes it usable.
 */
#include "environment/MusicKeys.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace kc::musickeys {

// The finite test comes first because clamp would let NaN through; infinities also become 1.
float SafeVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

float StoredVolume(World& world) {
  const float stored = Prefs(world).GetFloat(kMusicVolume, 1.0f);
  const float v = SafeVolume(stored);
  // NaN equals nothing, so this form reports it too. The store is left unchanged.
  if (!(v == stored))
    world.log().Warning("music: the stored \"MusicVolume\" " + FloatToString(stored) +
                        " is not a volume from 0 to 1; playing at " + FloatToString(v));
  return v;
}

}  // namespace kc::musickeys
