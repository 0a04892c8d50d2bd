// Mixer groups with volumes in decibels, and parameters exposed by name for the game to
// set (assets/audio/*.mixer.json). Sources send their sound to a group; a group's level
// is its own volume times its parents'.
//
//   {"groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master", "volume": -6}],
//    "exposed": [{"name": "volumeSFX", "group": "SFX"}]}
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/JsonFwd.h"

namespace kc {

class AudioMixer : public Asset {
 public:
  struct Group {
    std::string name;
    int parent = -1;     // -1: the master group
    float volumeDb = 0;  // decibels, -80 (silent) to +20
  };
  struct Exposed {
    std::string name;
    int group = 0;  // the group whose volume it sets
    float defaultDb = 0;
  };

  std::vector<Group> groups;  // the first is the master
  std::vector<Exposed> exposed;

  int FindGroup(std::string_view name) const;  // -1 when unknown
  // Exposed parameters, in decibels. False when the mixer exposes no such parameter.
  bool SetFloat(std::string_view name, float db);
  bool GetFloat(std::string_view name, float& db) const;
  // Back to the parameter's value in the file.
  bool ClearFloat(std::string_view name);
  // Linear level of a group: its volume and all its parents'.
  float GroupGain(int group) const;

  // 10^(dB/20); -80 dB and below is silence.
  static float DbToGain(float db);
  // Parses a mixer file's JSON; throws std::runtime_error saying what is wrong.
  static std::shared_ptr<AudioMixer> FromJson(const Json& j, const std::string& name);
  // A mixer with only a master group (stands in for a missing file).
  static std::shared_ptr<AudioMixer> MasterOnly();
};

}  // namespace kc
