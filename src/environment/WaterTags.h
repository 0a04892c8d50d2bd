// The tags and names the water components react to.
#pragma once

namespace kc::water {

inline constexpr const char* kLevelTag = "ChangeWaterLvl";      // a car's collider for the level zones
inline constexpr const char* kWaterTag = "Water";               // the water volume
inline constexpr const char* kPlayerTag = "Player";             // the player's car
inline constexpr const char* kWaterCollider = "WaterCollider";  // the water body's trigger

}  // namespace kc::water
