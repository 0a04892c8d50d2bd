// The music's keys in the preference store, and the stored music volume made safe to use.
#pragma once

#include <string_view>

namespace kc {

class World;

namespace musickeys {
constexpr std::string_view kTuningIndex = "TuningIndex";  // int, default 0
constexpr std::string_view kRaceIndex = "RaceIndex";      // int, default 0
constexpr std::string_view kMusicVolume = "MusicVolume";  // float 0..1, default 1

// A volume that is not a number is 1; others are kept within 0..1.
float SafeVolume(float v);
// "MusicVolume" (default 1), made safe; a stored value that was not usable is logged.
float StoredVolume(World& world);
}  // namespace musickeys

}  // namespace kc
