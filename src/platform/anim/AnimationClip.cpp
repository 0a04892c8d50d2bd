/*
 * Reads clips from JSON and answers two questions about them during play: a curve's value at a
 * time, and the events passed between two times. FromJson sends each curve through ParseTrack and
 * each event through ParseEvent, and a mistake ends the load with an exception that names the
 * place. Parsing also sets up what the playing side relies on: keys and events sorted by time, at
 * least one key per curve, and one value width for all keys of a curve.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"

namespace kc {

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

// Reads a key's value into out; returns the number of values (1..4).
int ReadValue(const Json& v, std::array<float, 4>& out, bool& isBool, const std::string& where) {
  // On/off values are stored as 1 and 0, so that they fit the same key array as numbers; isBool
  // remembers how they were written.
  if (v.is_boolean()) {
    out[0] = v.get<bool>() ? 1.0f : 0.0f;
    isBool = true;
    return 1;
  }
  if (v.is_number()) {
    out[0] = v.get<float>();
    return 1;
  }
  // A list shorter than 4 leaves the other entries of the key at 0.
  if (v.is_array() && !v.empty() && v.size() <= 4) {
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) Fail(where, "a key value list holds numbers only");
      out[i] = v[i].get<float>();
    }
    return static_cast<int>(v.size());
  }
  Fail(where, "a key value is a number, true/false or a list of 1 to 4 numbers");
}

// A single number is the slope for all components; a list must match the width of the key's value,
// which is why the value is read first.
void ReadTangent(const Json& v, std::array<float, 4>& out, int width, const std::string& where) {
  if (v.is_number()) {
    out.fill(v.get<float>());
    return;
  }
  if (v.is_array() && static_cast<int>(v.size()) == width) {
    for (int i = 0; i < width; ++i) {
      if (!v[i].is_number()) Fail(where, "tangents are numbers");
      out[i] = v[i].get<float>();
    }
    return;
  }
  Fail(where, "a tangent is a number or a list as long as the key's value");
}

// Sorts a property name into one of three kinds, tried in this order: the active flag, a transform
// property with or without an axis, and last a component field.
void ParseProperty(const std::string& name, ClipTrack& t, const std::string& where) {
  struct Named {
    const char* prefix;
    ClipProperty property;
  };
  static const Named kTransform[] = {
      {"localPosition", ClipProperty::Position},
      {"position", ClipProperty::Position},
      {"localRotation", ClipProperty::Rotation},
      {"localEulerAngles", ClipProperty::Rotation},
      {"rotation", ClipProperty::Rotation},
      {"localScale", ClipProperty::Scale},
      {"scale", ClipProperty::Scale},
  };
  t.propertyName = name;
  if (name == "active" || name == "m_IsActive") {
    t.property = ClipProperty::Active;
    return;
  }
  for (const Named& n : kTransform) {
    std::string p = n.prefix;
    if (name == p) {
      t.property = n.property;
      t.axis = -1;
      return;
    }
    // Matches the prefix plus a dot and exactly one character: "localPosition.y" has 13 + 2
    // characters and gives axis 'y' - 'x' = 1. A longer suffix goes on to the component field
    // case.
    if (name.size() == p.size() + 2 && name.compare(0, p.size(), p) == 0 && name[p.size()] == '.') {
      char a = name.back();
      if (a < 'x' || a > 'z') Fail(where, "unknown axis in \"" + name + "\" (x, y or z)");
      t.property = n.property;
      t.axis = a - 'x';
      return;
    }
  }
  // The first dot splits the name, so "Light.intensity" gives component "Light" and field
  // "intensity"; further dots stay in the field. Both sides must be non-empty.
  size_t dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size())
    Fail(where, "unknown property \"" + name +
                    "\" (localPosition, localRotation, localScale [.x/.y/.z], active, or Type.field)");
  t.property = ClipProperty::Field;
  t.component = name.substr(0, dot);
  t.field = name.substr(dot + 1);
}

ClipTrack ParseTrack(const Json& c, const std::string& where) {
  if (!c.is_object()) Fail(where, "a curve is an object with \"property\" and \"keys\"");
  ClipTrack t;
  if (c.contains("path")) {
    if (!c["path"].is_string()) Fail(where, "\"path\" is a text");
    t.path = c["path"].get<std::string>();
  }
  if (!c.contains("property") || !c["property"].is_string()) Fail(where, "missing \"property\"");
  ParseProperty(c["property"].get<std::string>(), t, where);

  std::string interp = "linear";
  if (c.contains("interpolation")) {
    if (!c["interpolation"].is_string()) Fail(where, "\"interpolation\" is a text");
    interp = c["interpolation"].get<std::string>();
  }
  if (interp == "linear")
    t.interpolation = ClipTrack::Interpolation::Linear;
  else if (interp == "step" || interp == "constant")
    t.interpolation = ClipTrack::Interpolation::Step;
  else if (interp == "smooth")
    t.interpolation = ClipTrack::Interpolation::Smooth;
  else
    Fail(where, "unknown interpolation \"" + interp + "\" (linear, step, smooth)");

  if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
    Fail(where, "\"keys\" is a non-empty list of [time, value] pairs");
  int width = -1;
  bool anyTangent = false;
  for (size_t i = 0; i < c["keys"].size(); ++i) {
    const Json& k = c["keys"][i];
    std::string kw = where + " key " + std::to_string(i);
    // A vector value has to be a nested list, as in [1, [0, 70, 0]]: a flat key of four entries is
    // read as time, value and two tangents.
    if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !k[0].is_number())
      Fail(kw, "a key is [time, value] or [time, value, inTangent, outTangent]");
    ClipKey key;
    key.time = k[0].get<float>();
    if (!std::isfinite(key.time) || key.time < 0) Fail(kw, "key times are 0 or more");
    bool isBool = false;
    int w = ReadValue(k[1], key.value, isBool, kw);
    // The first key decides the width and whether the curve is on/off; later keys are checked for
    // width alone.
    if (width < 0) {
      width = w;
      t.boolean = isBool;
    } else if (w != width) {
      Fail(kw, "every key of a curve has the same number of values");
    }
    if (k.size() == 4) {
      ReadTangent(k[2], key.inTangent, w, kw);
      ReadTangent(k[3], key.outTangent, w, kw);
      anyTangent = true;
    }
    t.keys.push_back(key);
  }
  t.width = width;
  // Tangents count in smooth curves only, so writing them selects smooth unless the file names an
  // interpolation itself.
  if (anyTangent && !c.contains("interpolation")) t.interpolation = ClipTrack::Interpolation::Smooth;

  switch (t.property) {
    case ClipProperty::Position:
    case ClipProperty::Rotation:
    case ClipProperty::Scale:
      if (t.axis >= 0 ? width != 1 : width != 3)
        Fail(where, "\"" + t.propertyName + "\" keys hold " + (t.axis >= 0 ? "one number" : "[x, y, z]"));
      if (t.boolean) Fail(where, "\"" + t.propertyName + "\" keys are numbers");
      break;
    case ClipProperty::Active:
      if (width != 1) Fail(where, "\"active\" keys are true/false");
      // Active keys may also be written as 0 and 1, so the flag is set here whatever the first key
      // looked like.
      t.boolean = true;
      break;
    case ClipProperty::Field:
      break;
  }
  // Nothing lies between on and off, so this overrides even an interpolation named in the file.
  if (t.boolean) t.interpolation = ClipTrack::Interpolation::Step;

  // Evaluate's binary search needs this order. Being stable, the sort keeps two keys at the same
  // time in file order, which makes a jump from the first to the second.
  std::stable_sort(t.keys.begin(), t.keys.end(),
                   [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
  return t;
}

ClipEvent ParseEvent(const Json& e, const std::string& where) {
  if (!e.is_object()) Fail(where, "an event is an object with \"time\" and \"function\"");
  ClipEvent ev;
  if (!e.contains("time") || !e["time"].is_number()) Fail(where, "missing \"time\"");
  ev.time = e["time"].get<float>();
  if (!std::isfinite(ev.time) || ev.time < 0) Fail(where, "event times are 0 or more");
  if (!e.contains("function") || !e["function"].is_string() || e["function"].get<std::string>().empty())
    Fail(where, "missing \"function\" (the operation to call)");
  ev.function = e["function"].get<std::string>();
  // Counts the argument kinds given, since a second one would overwrite ev.arg.
  int args = 0;
  if (e.contains("int")) {
    if (!e["int"].is_number_integer()) Fail(where, "\"int\" is a whole number");
    ev.arg = e["int"].get<int>();
    ++args;
  }
  if (e.contains("float")) {
    if (!e["float"].is_number()) Fail(where, "\"float\" is a number");
    ev.arg = e["float"].get<float>();
    ++args;
  }
  if (e.contains("string")) {
    if (!e["string"].is_string()) Fail(where, "\"string\" is a text");
    ev.arg = e["string"].get<std::string>();
    ++args;
  }
  if (args > 1) Fail(where, "an event has at most one argument (int, float or string)");
  return ev;
}

// Hermite basis between two keys with slopes m0 (leaving a) and m1 (arriving at b).
float Hermite(float p0, float m0, float p1, float m1, float dt, float s) {
  if (!std::isfinite(m0) || !std::isfinite(m1)) return p0;  // an infinite tangent steps
  // The slopes are per second while s runs from 0 to 1, hence the factor dt. From 0 to 2 with flat
  // tangents, s = 0.25 gives 0.15625 * 2 = 0.3125, where a linear curve would give 0.5.
  float s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * dt * m0 + (-2 * s3 + 3 * s2) * p1 +
         (s3 - s2) * dt * m1;
}

}  // namespace

std::array<float, 4> ClipTrack::Evaluate(float t) const {
  if (keys.empty()) return {};
  // These two exits hold the end values and also keep the search below off both ends of the list,
  // so that it - 1 and *it are real keys.
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // First key with a time greater than t; t lies in [a, b).
  auto it =
      std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ClipKey& k) { return v < k.time; });
  const ClipKey& b = *it;
  const ClipKey& a = *(it - 1);
  // A step holds the earlier key until the next key's time is reached.
  if (interpolation == Interpolation::Step) return a.value;
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  float s = (t - a.time) / dt;
  std::array<float, 4> out{};
  for (int i = 0; i < width; ++i) {
    if (interpolation == Interpolation::Linear)
      out[i] = a.value[i] + (b.value[i] - a.value[i]) * s;
    else
      out[i] = Hermite(a.value[i], a.outTangent[i], b.value[i], b.inTangent[i], dt, s);
  }
  return out;
}

// The floor keeps the divisions by length and the fmod of looping playback away from zero.
float AnimationClip::Duration() const { return length > 1e-4f ? length : 1e-4f; }

void AnimationClip::EventsBetween(float from, float to, bool inclusive, bool looping,
                                  std::vector<const ClipEvent*>& out) const {
  // Time running backwards meets no events.
  if (events.empty() || to < from) return;
  // The range leaves out `from` and takes in `to`, so frames that follow on from each other
  // neither miss an event nor send it twice; inclusive adds `from` itself for the first frame.
  if (!looping) {
    for (const ClipEvent& e : events)
      if ((inclusive ? e.time >= from : e.time > from) && e.time <= to) out.push_back(&e);
    return;
  }
  // Looping: an event at clip time e happens at k * length + e for every pass k. A huge
  // step over a tiny clip must not flood the game with events, so passes are capped.
  constexpr long long kMaxPasses = 16;
  const float len = Duration();
  std::vector<std::pair<float, const ClipEvent*>> hits;
  for (const ClipEvent& e : events) {
    // A looping clip wraps before it gets to such an event.
    if (e.time > len) continue;
    // The bounds are counted in passes. With length 2, an event at 0.5 and time going from 1.9 to
    // 4.6, lo is 0.7 and hi is 2.05, so passes 1 and 2 count, at times 2.5 and 4.5.
    double lo = (static_cast<double>(from) - e.time) / len;
    double hi = (static_cast<double>(to) - e.time) / len;
    // For a whole lo the event lies exactly at `from`: ceil keeps that pass, floor + 1 skips it.
    long long first =
        inclusive ? static_cast<long long>(std::ceil(lo)) : static_cast<long long>(std::floor(lo)) + 1;
    long long last = static_cast<long long>(std::floor(hi));
    first = std::max(first, 0LL);
    // The cap applies to each event by itself and keeps the earliest passes.
    last = std::min(last, first + kMaxPasses - 1);
    for (long long k = first; k <= last; ++k) hits.emplace_back(static_cast<float>(k * len + e.time), &e);
  }
  // Hits were gathered event by event, so several passes have to be merged into time order.
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& h : hits) out.push_back(h.second);
}

std::string AnimationClip::NameFromPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // Cutting at the first dot removes a double extension whole; "door.v2.anim.json" therefore
  // becomes "door".
  size_t dot = base.find('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& defaultName) {
  std::string where = "clip \"" + defaultName + "\"";
  if (!j.is_object()) Fail(where, "a clip is a JSON object");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = defaultName;
  if (j.contains("name")) {
    if (!j["name"].is_string()) Fail(where, "\"name\" is a text");
    clip->name = j["name"].get<std::string>();
    where = "clip \"" + clip->name + "\"";
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) Fail(where, "\"loop\" is true or false");
    clip->loop = j["loop"].get<bool>();
  }
  if (j.contains("curves")) {
    if (!j["curves"].is_array()) Fail(where, "\"curves\" is a list");
    for (size_t i = 0; i < j["curves"].size(); ++i)
      clip->tracks.push_back(ParseTrack(j["curves"][i], where + " curve " + std::to_string(i)));
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) Fail(where, "\"events\" is a list");
    for (size_t i = 0; i < j["events"].size(); ++i)
      clip->events.push_back(ParseEvent(j["events"][i], where + " event " + std::to_string(i)));
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  float last = 0;
  // back() is valid and the latest key, because ParseTrack refuses an empty list and sorts the
  // rest.
  for (const ClipTrack& t : clip->tracks) last = std::max(last, t.keys.back().time);
  for (const ClipEvent& e : clip->events) last = std::max(last, e.time);
  // With keys up to 1 s and an event at 1.5 s the length is 1.5. A length given in the file
  // replaces this, even a shorter one.
  clip->length = last;
  if (j.contains("length")) {
    if (!j["length"].is_number() || !std::isfinite(j["length"].get<float>()) || j["length"].get<float>() < 0)
      Fail(where, "\"length\" is a number of seconds, 0 or more");
    clip->length = j["length"].get<float>();
  }
  return clip;
}

namespace {
// The file name serves as the clip's name unless the JSON has its own.
std::shared_ptr<AnimationClip> LoadClipFile(World& w, const std::string& path, const std::string&) {
  return AnimationClip::FromJson(w.assets().ReadJson(path), AnimationClip::NameFromPath(path));
}
// No curves, no events and length 0: Animation finishes such a clip on its first frame.
std::shared_ptr<AnimationClip> EmptyClip(World&) { return std::make_shared<AnimationClip>(); }
}  // namespace
KC_ASSET_LOADER(AnimationClip, LoadClipFile, EmptyClip);

}  // namespace kc
