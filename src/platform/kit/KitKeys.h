// The saved keys of the garage kit's workshop, and the few keys it shares with the game.
//
// The kit's own keys have one shape: "kit." + screen + "." + car index + "." + item, all
// lower case, for example
//
//   kit.perf.3.engine     car 3's engine level (int)
//   kit.align.3.camber    car 3's camber in degrees (float)
//
// The game's keys never contain a '.': they are fixed words, a car index followed by a
// word, a word followed by a car index, or a car's tuning name, a word between
// underscores and a part index (the words there always carry their underscores, which
// the kit's keys never do). So no key of the kit can ever name a key of the game, nor the
// other way round, whatever a car is called.
//
// Shared with the game, with the same texts, types and values: "Money" (the balance),
// the options the settings screen switches (as the options screens store them), the
// music volume, and the driving state the repair screen shows and resets.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kc::kitkeys {

// ---- the kit's own keys ----------------------------------------------------------------

// "kit." + screen + "." + car + "." + item. A negative car index keeps its sign, so it can
// never overwrite a real car's value.
std::string CarKey(std::string_view screen, int car, std::string_view item);

inline constexpr std::string_view kPerformance = "perf";
inline constexpr std::string_view kAlignment = "align";

// ---- shared with the game ------------------------------------------------------------------

inline constexpr std::string_view kMoney = "Money";
// Options (ints), as the options screens store them.
inline constexpr std::string_view kBloom = "Bloom";
inline constexpr std::string_view kGraphicSet = "GraphicSet";
inline constexpr std::string_view kPostSet = "PostSet";
inline constexpr std::string_view kCarShadowSet = "CarShadowSet";
inline constexpr std::string_view kCarDamageSet = "CarDamageSet";
inline constexpr std::string_view kCarDirtSet = "CarDirtSet";
inline constexpr std::string_view kUnitsIndicator = "UnitsIndicator";
// Music volume (float, 0..1).
inline constexpr std::string_view kMusicVolume = "MusicVolume";
// 1 when the car is bought (int): car index followed by the word.
inline constexpr std::string_view kCarUnlocked = "CarUnlocked";
// Driving state per car (floats): car index followed by the word.
inline constexpr std::string_view kCarTraveledDistance = "CarTraveledDistance";
inline constexpr std::string_view kCarServicedDistance = "CarServicedDistance";
inline constexpr std::string_view kCarIndexDirt = "CarIndexDirt";
// The car index followed by the word, as the game builds its per-car keys.
std::string GameCarKey(int car, std::string_view word);

}  // namespace kc::kitkeys
