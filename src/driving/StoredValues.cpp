/*
 * Reads saved numbers by one pattern: a missing key gives the default silently, while a bad value
 * goes through Forget, which logs it and deletes the key before the default is returned. With the
 * key gone, the next read takes the silent path, so the warning does not repeat. An oversized
 * distance is instead overwritten with the limit.
 */
#include "driving/StoredValues.h"

#include <cmath>
#include <string>

#include "platform/core/Format.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace kc {

namespace {

void Forget(World& world, std::string_view key, const std::string& held, const char* what,
            const std::string& reads) {
  world.log().Warning("save data: \"" + std::string(key) + "\" held " + held + ", which is " + what +
                      "; the key is removed and reads " + reads + " again");
  Prefs(world).DeleteKey(key);
}

}  // namespace

float StoredDistance(World& world, std::string_view key) {
  PreferenceStore& prefs = Prefs(world);
  if (!prefs.HasKey(key)) return 0;
  const float v = prefs.GetFloat(key, 0);
  // The finite test is needed beside the sign test because NaN < 0 is false, so NaN would
  // otherwise pass as a distance.
  if (!std::isfinite(v) || v < 0) {
    Forget(world, key, FloatToString(v), "no distance", "0");
    return 0;
  }
  if (v <= kMaxStoredDistance) return v;
  world.log().Warning("save data: \"" + std::string(key) + "\" held " + FloatToString(v) +
                      ", beyond any distance driven; it reads, and is stored as, " +
                      FloatToString(kMaxStoredDistance));
  prefs.SetFloat(key, kMaxStoredDistance);
  return kMaxStoredDistance;
}

float StoredDirt(World& world, std::string_view key, float dirtMax) {
  PreferenceStore& prefs = Prefs(world);
  if (!prefs.HasKey(key)) return 0;
  const float v = prefs.GetFloat(key, 0);
  if (!std::isfinite(v) || v < 0) {
    Forget(world, key, FloatToString(v), "no dirt level", "0");
    return 0;
  }
  // A ceiling that is not finite is ignored and the stored level is returned as it is.
  return std::isfinite(dirtMax) && v > dirtMax ? dirtMax : v;
}

int StoredIndex(World& world, std::string_view key, int fallback, int count) {
  PreferenceStore& prefs = Prefs(world);
  if (!prefs.HasKey(key)) return fallback;
  const int v = prefs.GetInt(key, fallback);
  // With count 3, a stored 2 is returned and a stored 3 is removed; the fallback itself is not
  // range-checked.
  if (v >= 0 && v < count) return v;
  Forget(world, key, std::to_string(v), ("not one of its " + std::to_string(count) + " choices").c_str(),
         std::to_string(fallback));
  return fallback;
}

}  // namespace kc
