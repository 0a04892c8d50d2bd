// A keyframed clip (assets/animations/*.anim.json): curves on an animated entity and its
// children (local position, rotation, scale, active flag, component fields by schema
// name) and timed events that call an operation by name on the animated entity.
//
//   {"name": "DoorOpen", "length": 1.0, "loop": false,
//    "curves": [
//      {"path": "Door_L", "property": "localRotation", "keys": [[0, [0, 0, 0]], [1, [0, 70, 0]]]},
//      {"path": "Door_L/Lamp", "property": "active", "keys": [[0, false], [0.5, true]]},
//      {"path": "", "property": "Light.intensity", "interpolation": "smooth",
//       "keys": [[0, 0, 0, 0], [1, 2, 0, 0]]}],
//    "events": [{"time": 0.5, "function": "OpenDone", "int": 2}]}
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/JsonFwd.h"
#include "platform/core/Value.h"

namespace kc {

enum class ClipProperty {
  Position,  // localPosition (3 values, or one axis)
  Rotation,  // localRotation as Euler degrees (3 values, or one axis)
  Scale,     // localScale (3 values, or one axis)
  Active,    // the entity's own active flag (stepped)
  Field,     // "Type.field" of a component on the target, through its schema; or a
             // "prefix.name" some module writes (ClipPropertyWriters, e.g. "material._Color")
};

struct ClipKey {
  float time = 0;
  std::array<float, 4> value{};
  std::array<float, 4> inTangent{};  // slopes, used by smooth tracks only
  std::array<float, 4> outTangent{};
};

struct ClipTrack {
  enum class Interpolation { Linear, Step, Smooth };

  std::string path;          // child path from the animated entity ("Body/Door_L"); empty: itself
  std::string propertyName;  // as written, for log lines
  ClipProperty property = ClipProperty::Position;
  int axis = -1;          // 0..2 for "localPosition.x" and the like; -1: all three
  std::string component;  // Field: schema type name ("Light")
  std::string field;      // Field: schema field name ("intensity")
  int width = 1;          // values per key: 1, or 2..4 for vectors and colours
  bool boolean = false;   // values are on/off (active flag, bool fields)
  Interpolation interpolation = Interpolation::Linear;
  std::vector<ClipKey> keys;  // sorted by time, at least one

  // The track's value at clip time t (seconds); before the first key the first value
  // holds, after the last the last.
  std::array<float, 4> Evaluate(float t) const;
};

struct ClipEvent {
  float time = 0;        // seconds into the clip
  std::string function;  // operation name on the animated entity's components
  Value arg;             // none, int, float or text
};

class AnimationClip : public Asset {
 public:
  std::string name;  // "name" in the file, else the file name without its extensions
  float length = 0;  // seconds; at least the last key or event when not given
  bool loop = false;
  std::vector<ClipTrack> tracks;
  std::vector<ClipEvent> events;  // sorted by time

  // Length used to turn time into normalised time: never 0.
  float Duration() const;
  // Appends, in time order, the events met while the clip's own time (counting loops when
  // looping) runs from `from` to `to`; `from` itself counts only when inclusive.
  void EventsBetween(float from, float to, bool inclusive, bool looping,
                     std::vector<const ClipEvent*>& out) const;
  // Parses a clip file's JSON; throws std::runtime_error saying what is wrong and where.
  static std::shared_ptr<AnimationClip> FromJson(const Json& j, const std::string& defaultName);
  // The clip name a path gives: "animations/door_open.anim.json" -> "door_open".
  static std::string NameFromPath(const std::string& path);
};

}  // namespace kc
