/*
 * Parses a mixer's JSON into a flat list of groups linked by parent index, and turns decibel
 * volumes into linear gain. FromJson accepts a parent only if it is already in the list, so parsed
 * indices lead back to the master, and GroupGain relies on that to finish. An exposed parameter
 * holds a group index and no volume of its own, so two parameters on one group change the same
 * value.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"

namespace kc {

namespace {
constexpr float kSilentDb = -80.0f;
constexpr float kMaxDb = 20.0f;

// Non-finite input, +infinity included, becomes silence. The test comes first because std::clamp
// would let NaN through.
float ClampDb(float db) { return std::isfinite(db) ? std::clamp(db, kSilentDb, kMaxDb) : kSilentDb; }

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}
}  // namespace

int AudioMixer::FindGroup(std::string_view name) const {
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i].name == name) return static_cast<int>(i);
  return -1;
}

// The first parameter of that name is used. The stored volume is clamped, so setting 30 reads back
// as 20. The group index is used unchecked and must be valid, as FromJson ensures.
bool AudioMixer::SetFloat(std::string_view name, float db) {
  for (const Exposed& e : exposed)
    if (e.name == name) {
      groups[e.group].volumeDb = ClampDb(db);
      return true;
    }
  return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& db) const {
  for (const Exposed& e : exposed)
    if (e.name == name) {
      db = groups[e.group].volumeDb;
      return true;
    }
  return false;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  for (const Exposed& e : exposed)
    if (e.name == name) {
      groups[e.group].volumeDb = e.defaultDb;
      return true;
    }
  return false;
}

// An index outside the list, -1 included, gives a gain of 1. A group at -6 dB under a master at -6
// dB gives about 0.5 * 0.5 = 0.25, and a silent parent silences all below it.
float AudioMixer::GroupGain(int group) const {
  float gain = 1;
  // Parents always come before their children, so this walk ends.
  for (int g = group; g >= 0 && g < static_cast<int>(groups.size()); g = groups[g].parent)
    gain *= DbToGain(groups[g].volumeDb);
  return gain;
}

float AudioMixer::DbToGain(float db) {
  // Written as a negated comparison so that NaN also gives 0. Above the floor, -20 dB gives 0.1
  // and 0 dB gives 1.
  if (!(db > kSilentDb)) return 0;
  return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::MasterOnly() {
  auto m = std::make_shared<AudioMixer>();
  m->groups.push_back({"Master", -1, 0});
  return m;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const Json& j, const std::string& name) {
  std::string where = "mixer \"" + name + "\"";
  if (!j.is_object()) Fail(where, "a mixer is a JSON object");
  auto m = std::make_shared<AudioMixer>();
  if (j.contains("groups")) {
    if (!j["groups"].is_array()) Fail(where, "\"groups\" is a list");
    for (size_t i = 0; i < j["groups"].size(); ++i) {
      const Json& g = j["groups"][i];
      std::string gw = where + " group " + std::to_string(i);
      if (!g.is_object() || !g.contains("name") || !g["name"].is_string() ||
          g["name"].get<std::string>().empty())
        Fail(gw, "a group is {\"name\": ..., \"parent\": ..., \"volume\": dB}");
      Group out;
      out.name = g["name"].get<std::string>();
      // Names must be unique because parents and exposed parameters refer to groups by name, and
      // FindGroup stops at the first match.
      if (m->FindGroup(out.name) >= 0) Fail(gw, "group \"" + out.name + "\" is listed twice");
      if (i == 0) {
        if (g.contains("parent")) Fail(gw, "the first group is the master and has no parent");
      } else {
        std::string parent =
            g.contains("parent") && g["parent"].is_string() ? g["parent"].get<std::string>() : "";
        // A parent that is left out, empty or not a string means the master at index 0. This group
        // is not in the list yet, so it cannot name itself as parent.
        out.parent = parent.empty() ? 0 : m->FindGroup(parent);
        if (out.parent < 0) Fail(gw, "unknown parent \"" + parent + "\" (parents are listed first)");
      }
      if (g.contains("volume")) {
        if (!g["volume"].is_number()) Fail(gw, "\"volume\" is a number of decibels");
        out.volumeDb = ClampDb(g["volume"].get<float>());
      }
      m->groups.push_back(std::move(out));
    }
  }
  // Ensures that index 0 exists, whether "groups" was left out or empty.
  if (m->groups.empty()) m->groups.push_back({"Master", -1, 0});
  if (j.contains("exposed")) {
    if (!j["exposed"].is_array()) Fail(where, "\"exposed\" is a list");
    for (size_t i = 0; i < j["exposed"].size(); ++i) {
      const Json& e = j["exposed"][i];
      std::string ew = where + " exposed " + std::to_string(i);
      if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("group") ||
          !e["group"].is_string())
        Fail(ew, "an exposed parameter is {\"name\": ..., \"group\": ...}");
      Exposed out;
      out.name = e["name"].get<std::string>();
      out.group = m->FindGroup(e["group"].get<std::string>());
      if (out.group < 0) Fail(ew, "unknown group \"" + e["group"].get<std::string>() + "\"");
      // Taken after the groups are read and clamped, so ClearFloat returns to the volume the file
      // gave.
      out.defaultDb = m->groups[out.group].volumeDb;
      m->exposed.push_back(std::move(out));
    }
  }
  return m;
}

namespace {
std::shared_ptr<AudioMixer> LoadMixerFile(World& w, const std::string& path, const std::string&) {
  return AudioMixer::FromJson(w.assets().ReadJson(path), path);
}
std::shared_ptr<AudioMixer> MasterMixer(World&) { return AudioMixer::MasterOnly(); }
}  // namespace
KC_ASSET_LOADER(AudioMixer, LoadMixerFile, MasterMixer);

}  // namespace kc
