// A state machine of clips (assets/animations/*.controller.json): parameters (bool,
// trigger, float, int), states that each play one clip, transitions on conditions with an
// optional exit time, "any state" transitions and a default state. One layer.
//
//   {"parameters": [{"name": "anim1", "type": "bool"}, {"name": "RearOpen", "type": "trigger"}],
//    "defaultState": "Closed",
//    "states": [{"name": "Closed", "clip": "@animations/door_closed.anim.json"},
//               {"name": "Open", "clip": {...an inline clip...}, "speed": 1.5, "loop": false}],
//    "transitions": [
//      {"from": "Closed", "to": "Open", "conditions": [{"param": "anim1", "is": true}]},
//      {"from": "Open", "to": "Closed", "conditions": [{"param": "anim1", "is": false}],
//       "exitTime": 1},
//      {"from": "any", "to": "Open", "conditions": [{"param": "RearOpen"}]}]}
//
// Conditions: bool {"is": true|false}; trigger {} (set and consumed by the transition);
// float {"greater": x} / {"less": x}; int also {"equals": n} / {"notEqual": n}.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Asset.h"
#include "platform/core/JsonFwd.h"

namespace kc {

enum class AnimatorParamType { Bool, Trigger, Float, Int };

struct AnimatorParam {
  std::string name;
  AnimatorParamType type = AnimatorParamType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  int param = 0;
  Mode mode = Mode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // -1: any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;                // normalised time of the source state
  float offset = 0;                  // normalised time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state
  float speed = 1;
  bool loop = false;             // the clip's own setting unless the state says otherwise
  std::vector<int> transitions;  // indices into AnimatorController::transitions, in order
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParam> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;  // checked before the current state's own
  int defaultState = 0;

  int FindState(std::string_view name) const;  // -1 when unknown
  int FindParam(std::string_view name) const;  // -1 when unknown

  // Resolves "@path" clip references of states.
  using ClipResolver = std::function<std::shared_ptr<const AnimationClip>(const std::string& path)>;
  // Parses a controller file's JSON; throws std::runtime_error saying what is wrong.
  static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& name,
                                                      const ClipResolver& resolveClip);
};

}  // namespace kc
