/*
 * Reads saved values and repairs those that break their limits. Each reader first checks the
 * stored type and returns the fallback, leaving the store alone, if it is not the expected one. A
 * value outside its limits is logged, corrected and written back, so the next read finds a good
 * value and does not warn again.
 */
#include "garage/StoredValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "garage/SaveKeys.h"
#include "platform/core/World.h"
#include "platform/prefs/Prefs.h"

namespace kc::stored {

namespace {

std::string Num(double v) {
  char buf[32];
  // %g keeps six significant digits, so the logged number may be rounded.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

void Say(World& world, std::string_view key, const std::string& what) {
  world.log().Warning("save data: \"" + std::string(key) + "\" " + what);
}

}  // namespace

float Clean(float v, float fallback, Range r) {
  // Must precede the clamp, which would let NaN through because its comparisons are all false.
  // Infinity also gives the fallback, not the nearer limit.
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, r.min, r.max);
}

std::string CutText(std::string_view text, size_t maxChars) {
  size_t chars = 0;
  int follow = 0;  // continuation bytes the current character may still take
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    // In UTF-8 a byte of the form 10xxxxxx continues a character, so it is not counted while its
    // lead byte still expects one.
    if ((b & 0xC0) == 0x80 && follow > 0) {
      --follow;
      continue;
    }
    // A character starts here: a lead byte, or a stray byte counted as one of its own.
    if (chars++ == maxChars) return std::string(text.substr(0, i));
    // The lead byte tells how many bytes follow. "é" is C3 A9: C3 sets follow to 1 and A9 uses it
    // up, so "éa" with maxChars 1 is cut after two bytes, not inside the "é".
    follow = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  }
  return std::string(text);
}

float ReadFloat(World& world, std::string_view key, float fallback, Range r) {
  PreferenceStore& store = Prefs(world);
  if (store.TypeOf(key) != PreferenceStore::Type::Float) return fallback;
  const float v = store.GetFloat(key, fallback);
  const float clean = Clean(v, fallback, r);
  // NaN is unequal to everything, itself included, so it always goes on to be logged and replaced.
  if (clean == v) return v;
  Say(world, key,
      "was " + Num(v) + (std::isfinite(v) ? ", outside " + Num(r.min) + ".." + Num(r.max) : std::string()) +
          "; using " + Num(clean));
  store.SetFloat(key, clean);
  return clean;
}

int ReadInt(World& world, std::string_view key, int fallback, int min, int max) {
  PreferenceStore& store = Prefs(world);
  if (store.TypeOf(key) != PreferenceStore::Type::Int) return fallback;
  const int v = store.GetInt(key, fallback);
  const int clean = std::clamp(v, min, max);
  if (clean == v) return v;
  Say(world, key, "was " + std::to_string(v) + ", outside " + std::to_string(min) + ".." + std::to_string(max) +
                      "; using " + std::to_string(clean));
  store.SetInt(key, clean);
  return clean;
}

int ReadIndex(World& world, std::string_view key, int fallback, int count, int alsoMin, int alsoMax) {
  PreferenceStore& store = Prefs(world);
  if (store.TypeOf(key) != PreferenceStore::Type::Int) return fallback;
  const int v = store.GetInt(key, fallback);
  // A count of 0 or less turns the check off. With count 5 and an extra range of -1..-1, 4 and -1
  // are kept, while 5 is reset to the fallback.
  if (count <= 0 || (v >= 0 && v < count) || (v >= alsoMin && v <= alsoMax)) return v;
  Say(world, key, "was " + std::to_string(v) + ", not one of the " + std::to_string(count) +
                      " entries of its list; reset to " + std::to_string(fallback));
  store.SetInt(key, fallback);
  return fallback;
}

std::string ReadText(World& world, std::string_view key, std::string_view fallback, size_t maxChars) {
  PreferenceStore& store = Prefs(world);
  if (store.TypeOf(key) != PreferenceStore::Type::String) return std::string(fallback);
  std::string v = store.GetString(key, fallback);
  std::string cut = CutText(v, maxChars);
  // CutText returns a prefix, so equal sizes mean nothing was cut.
  if (cut.size() == v.size()) return v;
  Say(world, key, "held " + std::to_string(v.size()) + " bytes, longer than " + std::to_string(maxChars) +
                      " characters; cut to \"" + cut + "\"");
  store.SetString(key, cut);
  return cut;
}

// A negative balance becomes 0; the upper limit is the largest int, so no balance is cut.
int ReadMoney(World& world, int fallback) { return ReadInt(world, keys::Money(), fallback, 0, INT32_MAX); }

}  // namespace kc::stored
