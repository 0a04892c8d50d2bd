/*
 * Turns a controller's JSON into an AnimatorController, replacing names by indices so that
 * transitions need no string lookups while playing. Parameters are read first, then states, then
 * the default state and the transitions, because the later parts look up names in the earlier
 * ones. Bad input that a check catches throws at once with the place in the controller, so a
 * caller gets a whole controller or none. The loader at the end feeds FromJson from the world's
 * assets and supplies a one-state controller to go with it.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"

namespace kc {

namespace {

// Never returns, so code after a check can rely on it: ParseCondition indexes the parameters with
// out.param right after testing it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

// The key must be present; callers test for optional keys first. Finiteness is tested after the
// conversion to float, so 1e39, which is a fine double but too large for a float, is refused.
float ReadNumber(const Json& j, const char* key, const std::string& where) {
  if (!j[key].is_number() || !std::isfinite(j[key].get<float>()))
    Fail(where, std::string("\"") + key + "\" is a number");
  return j[key].get<float>();
}

AnimatorParam ParseParam(const Json& p, const std::string& where) {
  if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || p["name"].get<std::string>().empty())
    Fail(where, "a parameter is {\"name\": ..., \"type\": \"bool\"|\"trigger\"|\"float\"|\"int\"}");
  AnimatorParam out;
  out.name = p["name"].get<std::string>();
  // A missing type, or one that is not a string, means bool; only an unknown type string is
  // refused.
  std::string type = p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "bool";
  if (type == "bool")
    out.type = AnimatorParamType::Bool;
  else if (type == "trigger")
    out.type = AnimatorParamType::Trigger;
  else if (type == "float")
    out.type = AnimatorParamType::Float;
  else if (type == "int")
    out.type = AnimatorParamType::Int;
  else
    Fail(where, "unknown parameter type \"" + type + "\"");
  // Every kind of parameter shares one float default, so true and false are stored as 1 and 0
  // whatever the type. Without "default" the value stays 0.
  if (p.contains("default")) {
    const Json& d = p["default"];
    if (d.is_boolean())
      out.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
    else if (d.is_number())
      out.defaultValue = d.get<float>();
    else
      Fail(where, "\"default\" is true/false or a number");
    // Ints hold whole numbers even though they are stored as floats: a default of 2.6 becomes 3.
    if (out.type == AnimatorParamType::Int) out.defaultValue = std::round(out.defaultValue);
    // Any number other than 0 counts as set, so 0.3 becomes 1 and the value stays 0 or 1.
    if (out.type == AnimatorParamType::Bool || out.type == AnimatorParamType::Trigger)
      out.defaultValue = out.defaultValue != 0 ? 1.0f : 0.0f;
  }
  return out;
}

// The type of the named parameter, not the keys present, decides how the condition is read. The
// controller's parameters must therefore be complete before the first condition is parsed. The
// name is stored as an index, which the state machine also uses for its values.
AnimatorCondition ParseCondition(const Json& c, const AnimatorController& ctl, const std::string& where) {
  if (!c.is_object() || !c.contains("param") || !c["param"].is_string())
    Fail(where, "a condition is {\"param\": NAME, ...}");
  std::string name = c["param"].get<std::string>();
  AnimatorCondition out;
  out.param = ctl.FindParam(name);
  if (out.param < 0) Fail(where, "unknown parameter \"" + name + "\"");
  AnimatorParamType type = ctl.parameters[out.param].type;
  switch (type) {
    // A trigger condition can only ask whether the trigger is set, so it needs no further key.
    // Clearing it is left to AnimatorStateMachine::Advance.
    case AnimatorParamType::Trigger:
      out.mode = AnimatorCondition::Mode::If;
      break;
    case AnimatorParamType::Bool:
      if (!c.contains("is") || !c["is"].is_boolean())
        Fail(where, "a bool condition on \"" + name + "\" needs \"is\": true or false");
      out.mode = c["is"].get<bool>() ? AnimatorCondition::Mode::If : AnimatorCondition::Mode::IfNot;
      break;
    case AnimatorParamType::Float:
    case AnimatorParamType::Int: {
      struct M {
        const char* key;
        AnimatorCondition::Mode mode;
      };
      static const M kModes[] = {{"greater", AnimatorCondition::Mode::Greater},
                                 {"less", AnimatorCondition::Mode::Less},
                                 {"equals", AnimatorCondition::Mode::Equals},
                                 {"notEqual", AnimatorCondition::Mode::NotEqual}};
      bool found = false;
      // The loop goes on after a match so that a second comparison is an error instead of being
      // ignored. A range such as 1 to 5 takes two conditions on the same parameter, one "greater"
      // and one "less", since a transition needs all its conditions.
      for (const M& m : kModes) {
        if (!c.contains(m.key)) continue;
        if (found) Fail(where, "a condition compares once");
        if (type == AnimatorParamType::Float &&
            (m.mode == AnimatorCondition::Mode::Equals || m.mode == AnimatorCondition::Mode::NotEqual))
          Fail(where, "float parameters compare with \"greater\" or \"less\"");
        out.mode = m.mode;
        out.threshold = ReadNumber(c, m.key, where);
        found = true;
      }
      if (!found)
        Fail(where,
             "a condition on \"" + name + "\" needs \"greater\", \"less\", \"equals\" or \"notEqual\"");
      break;
    }
  }
  return out;
}

}  // namespace

// A linear search that returns the first match; FromJson refuses duplicate names, so in a parsed
// controller it is the only one. Callers must test for -1 before storing the result in a
// transition's "from", where -1 means any state.
int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParam(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& name,
                                                                 const ClipResolver& resolveClip) {
  std::string where = "controller \"" + name + "\"";
  if (!j.is_object()) Fail(where, "a controller is a JSON object");
  auto ctl = std::make_shared<AnimatorController>();

  if (j.contains("parameters")) {
    if (!j["parameters"].is_array()) Fail(where, "\"parameters\" is a list");
    for (size_t i = 0; i < j["parameters"].size(); ++i) {
      AnimatorParam p = ParseParam(j["parameters"][i], where + " parameter " + std::to_string(i));
      // Tested before the push, so the name is compared only with earlier parameters. A
      // parameter's position in this list is its index everywhere else.
      if (ctl->FindParam(p.name) >= 0) Fail(where, "parameter \"" + p.name + "\" is listed twice");
      ctl->parameters.push_back(std::move(p));
    }
  }

  // At least one state is required because defaultState falls back to index 0, which has to exist.
  if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
    Fail(where, "\"states\" is a non-empty list");
  for (size_t i = 0; i < j["states"].size(); ++i) {
    const Json& s = j["states"][i];
    std::string sw = where + " state " + std::to_string(i);
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
        s["name"].get<std::string>().empty())
      Fail(sw, "a state is {\"name\": ..., \"clip\": ...}");
    AnimatorState st;
    st.name = s["name"].get<std::string>();
    // From here on errors name the state instead of giving its number.
    sw = where + " state \"" + st.name + "\"";
    if (ctl->FindState(st.name) >= 0) Fail(sw, "the state is listed twice");
    if (s.contains("clip") && !s["clip"].is_null()) {
      const Json& c = s["clip"];
      if (c.is_string()) {
        std::string ref = c.get<std::string>();
        // The "@" marks a reference and is cut off before resolving: "@animations/a.anim.json" is
        // looked up as "animations/a.anim.json". Without a resolver the state keeps a null clip
        // and plays as an empty state.
        if (ref.empty() || ref[0] != '@') Fail(sw, "\"clip\" is \"@path\" or an inline clip object");
        if (resolveClip) st.clip = resolveClip(ref.substr(1));
      } else if (c.is_object()) {
        st.clip = AnimationClip::FromJson(c, st.name);
      } else {
        Fail(sw, "\"clip\" is \"@path\" or an inline clip object");
      }
    }
    // An empty state does not loop unless it says so itself. An explicit "loop" below overrides
    // the clip in both directions.
    st.loop = st.clip && st.clip->loop;
    if (s.contains("loop")) {
      if (!s["loop"].is_boolean()) Fail(sw, "\"loop\" is true or false");
      st.loop = s["loop"].get<bool>();
    }
    // Any finite speed is accepted, including 0 and negative ones; Advance stops the state's time
    // at 0 when it runs backwards.
    if (s.contains("speed")) st.speed = ReadNumber(s, "speed", sw);
    ctl->states.push_back(std::move(st));
  }

  // Without "defaultState" the first state listed is the starting one.
  ctl->defaultState = 0;
  if (j.contains("defaultState")) {
    if (!j["defaultState"].is_string()) Fail(where, "\"defaultState\" is a state name");
    ctl->defaultState = ctl->FindState(j["defaultState"].get<std::string>());
    if (ctl->defaultState < 0)
      Fail(where, "unknown default state \"" + j["defaultState"].get<std::string>() + "\"");
  }

  if (j.contains("transitions")) {
    if (!j["transitions"].is_array()) Fail(where, "\"transitions\" is a list");
    for (size_t i = 0; i < j["transitions"].size(); ++i) {
      const Json& t = j["transitions"][i];
      std::string tw = where + " transition " + std::to_string(i);
      if (!t.is_object() || !t.contains("from") || !t["from"].is_string() || !t.contains("to") ||
          !t["to"].is_string())
        Fail(tw, "a transition is {\"from\": STATE|\"any\", \"to\": STATE, ...}");
      AnimatorTransition tr;
      std::string from = t["from"].get<std::string>();
      std::string to = t["to"].get<std::string>();
      // "any" is tested before the state names, so as a source it always means any state, even if
      // a state has that name.
      if (from == "any") {
        tr.from = -1;
      } else {
        tr.from = ctl->FindState(from);
        if (tr.from < 0) Fail(tw, "unknown state \"" + from + "\"");
      }
      tr.to = ctl->FindState(to);
      if (tr.to < 0) Fail(tw, "unknown state \"" + to + "\"");
      if (t.contains("conditions")) {
        if (!t["conditions"].is_array()) Fail(tw, "\"conditions\" is a list");
        for (const Json& c : t["conditions"]) tr.conditions.push_back(ParseCondition(c, *ctl, tw));
      }
      // A null exitTime counts as none given. A transition with conditions and no exit time can be
      // taken as soon as the conditions hold, without waiting for the clip.
      if (t.contains("exitTime") && !t["exitTime"].is_null()) {
        tr.hasExitTime = true;
        tr.exitTime = ReadNumber(t, "exitTime", tw);
        if (tr.exitTime < 0) Fail(tw, "\"exitTime\" is 0 or more");
      } else if (tr.conditions.empty()) {
        // Without conditions a transition waits for the end of its state.
        tr.hasExitTime = true;
        tr.exitTime = 1;
      }
      if (t.contains("offset")) tr.offset = ReadNumber(t, "offset", tw);
      if (t.contains("canTransitionToSelf")) {
        if (!t["canTransitionToSelf"].is_boolean()) Fail(tw, "\"canTransitionToSelf\" is true or false");
        tr.canTransitionToSelf = t["canTransitionToSelf"].get<bool>();
      }
      // Taken before the push below, so it is the position this transition will have. Lists are
      // filled in file order, and that order is the priority: Advance takes the first transition
      // that passes.
      int index = static_cast<int>(ctl->transitions.size());
      if (tr.from < 0)
        ctl->anyStateTransitions.push_back(index);
      else
        ctl->states[tr.from].transitions.push_back(index);
      ctl->transitions.push_back(std::move(tr));
    }
  }
  return ctl;
}

namespace {
std::shared_ptr<AnimatorController> LoadControllerFile(World& w, const std::string& path,
                                                       const std::string&) {
  // Loading a controller also loads the clips its states refer to. Capturing the world by
  // reference is enough because FromJson calls the resolver only while parsing and does not keep
  // it.
  return AnimatorController::FromJson(w.assets().ReadJson(path), path, [&w](const std::string& clip) {
    return std::shared_ptr<const AnimationClip>(w.assets().Load<AnimationClip>(clip));
  });
}
// One empty state and no parameters: the animator stands still and says which
// parameters it is asked for.
std::shared_ptr<AnimatorController> EmptyController(World&) {
  auto c = std::make_shared<AnimatorController>();
  // The state is needed because defaultState is 0 and has to point at something. Having no clip,
  // it gives no pose time and no events.
  c->states.push_back({});
  c->states.back().name = "(missing controller)";
  return c;
}
}  // namespace
KC_ASSET_LOADER(AnimatorController, LoadControllerFile, EmptyController);

}  // namespace kc
