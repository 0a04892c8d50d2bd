// How the saved game's values come back in: the store holds whatever a damaged or edited
// save file holds (NaN, infinity, 1e38, a megabyte of text, an index past its list), and
// nothing of that reaches a material, a widget or the store again. Every reader of a
// stored value goes through these: a value that is no number becomes the key's default,
// any other value is brought into the key's range, and a repaired value is stored back
// repaired and said once in the log. Operations and console values use Clean/CutText, so
// no path writes a value the readers would have to repair.
//
// The ranges are those of the save keys' table: colour channels, smoothness, metal flake and
// volumes 0..1, a pulse speed of 0 (steady) up to kPulseSpeed.max, distances and dirt not
// negative, money not negative, plate text at most kPlateTextLimit characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kc {

class World;

namespace stored {

struct Range {
  float min;
  float max;
};

// Colour channels (body, window tint, neon, wheels), smoothness, metal flake, volumes.
inline constexpr Range kUnit{0, 1};
// Neon pulse speed, intensity per second: 0 is a steady light; 60 is one fade a frame.
inline constexpr Range kPulseSpeed{0, 60};
// Odometer and service distances, in the odometer's units.
inline constexpr Range kDistance{0, 1e9f};
// Dirt levels (each dirt component caps at its own DirtMax).
inline constexpr Range kDirt{0, 1e6f};
// The plate input field's limit, in characters.
inline constexpr size_t kPlateTextLimit = 8;

// v in range r; a value that is no number is `fallback`.
float Clean(float v, float fallback, Range r);
// The first maxChars characters (UTF-8 code points) of text.
std::string CutText(std::string_view text, size_t maxChars);

// The stored float at key (fallback when absent), cleaned.
float ReadFloat(World& world, std::string_view key, float fallback, Range r);
// The stored int at key (fallback when absent) within min..max; another value becomes the
// nearest end.
int ReadInt(World& world, std::string_view key, int fallback, int min, int max);
// The stored index at key (fallback when absent) into a list of `count`; one past the list
// (or negative) is reset to fallback, in the store too. `also` names one more range of
// valid values (the custom liveries 99..104), empty when alsoMin > alsoMax. With count 0
// there is no list to judge by and the value is kept. (The paint shop's indices; the
// catalogue and the body shop show car 0 or the standard part for such an index and leave
// the store alone, since a choice of theirs is rewritten when the player makes it.)
int ReadIndex(World& world, std::string_view key, int fallback, int count, int alsoMin = 1, int alsoMax = 0);
// "Money" (fallback when absent): a balance below 0 is read, and stored back, as 0.
int ReadMoney(World& world, int fallback);
// The stored text at key (fallback when absent), cut to maxChars characters.
std::string ReadText(World& world, std::string_view key, std::string_view fallback, size_t maxChars);

}  // namespace stored
}  // namespace kc
