// What the day-night cycles share: the names of the phases of the day, the sun's angle
// for a time of day, and the small writes into shared materials and widgets they make.
// The time of day is a fraction of a day: 0 midnight, 0.25 sunrise, 0.5 noon, 0.75 sunset.
#pragma once

#include <string>

#include "platform/core/Types.h"

namespace kc {

class Material;
class Transform;
class Image;

namespace dayclock {

// "Night" before 0.15, "Sunrise" before 0.25, "Morning" before 0.45, "Midday" before
// 0.6, "Afternoon" before 0.65, "Evening" before 0.8, then "Night".
std::string PhaseName(float timeOfDay);
// Local orientation of the sun at that time: Euler degrees (t * 360 - 90, 170, 0).
void PlaceSun(Transform& sun, float timeOfDay);
// Two colours differ when the sum of the squares of their four channel differences is
// 1e-10 or more.
bool Differ(const Color& a, const Color& b);
// The alpha of the material's main colour, red, green and blue kept.
void SetMainAlpha(Material& m, float alpha);
// The house windows' "_EMISSION" keyword.
void SetEmission(Material& m, bool on);
// The clock dial's fill follows the time of day with a lag: old + (t - old) * clamp(dt * 5).
void FollowDial(Image& dial, float timeOfDay, float deltaTime);

}  // namespace dayclock
}  // namespace kc
