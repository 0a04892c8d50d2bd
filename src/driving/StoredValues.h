// Reading saved values that must make sense before a component uses them. A distance or
// a dirt level that is not a finite number of at least 0, or an option index beyond its
// list, cannot have been written by the game (a damaged or hand-edited save): it is
// logged and its key removed, so every reader gets its own default again, and no other
// key is touched. A dirt level above the ceiling is only clamped (the next dirt step
// stores the clamped value). Option flags are not checked here: each reader treats a
// value other than 1 as its own rules say.
#pragma once

#include <string_view>

namespace kc {

class World;

// The largest travel measure a save holds: the odometer's six digits show up to about
// 5.6e8 (the measure times 0.0018), and a float stops counting frame steps long before.
inline constexpr float kMaxStoredDistance = 1e9f;

// A stored travel measure: the value, or 0 when it is missing, negative, NaN or infinite
// (a bad one is removed); above kMaxStoredDistance it reads, and is stored as, that.
float StoredDistance(World& world, std::string_view key);
// A stored dirt level: 0 when missing, negative, NaN or infinite (removed); above
// dirtMax it reads dirtMax.
float StoredDirt(World& world, std::string_view key, float dirtMax);
// A stored index of a list of `count` entries: the value, or `fallback` when the key is
// missing or the value lies outside 0..count-1 (a bad one is removed).
int StoredIndex(World& world, std::string_view key, int fallback, int count);

}  // namespace kc
