// Pieces shared by the props and garage component tests: animation controllers written
// in code and a few frame helpers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Json.h"
#include "platform/core/World.h"

namespace kc::test {

inline std::shared_ptr<AnimatorController> ControllerFromJson(const Json& j) {
  return AnimatorController::FromJson(j, "test", nullptr);
}

inline std::string XClip(const std::string& keys, float length, const std::string& events = "") {
  std::string c = R"({"length": )" + std::to_string(length) +
                  R"(, "curves": [{"property": "localPosition.x", "keys": )" + keys + "}]";
  if (!events.empty()) c += R"(, "events": )" + events;
  return c + "}";
}

// Bools "anim1".."animN"; state "Sk" is taken from any state while "animk" is true, and its
// clip holds the entity at x = k. The default state "Idle" holds x = 0.
inline std::shared_ptr<AnimatorController> DriverController(int n) {
  std::string params, states = R"({"name": "Idle", "clip": )" + XClip("[[0, 0]]", 0) + "}", trans;
  for (int k = 1; k <= n; ++k) {
    std::string p = "anim" + std::to_string(k), st = "S" + std::to_string(k);
    params += std::string(k > 1 ? ", " : "") + R"({"name": ")" + p + R"(", "type": "bool"})";
    states += R"(, {"name": ")" + st + R"(", "clip": )" + XClip("[[0, " + std::to_string(k) + "]]", 0) + "}";
    trans += std::string(k > 1 ? ", " : "") + R"({"from": "any", "to": ")" + st +
             R"(", "conditions": [{"param": ")" + p + R"(", "is": true}]})";
  }
  return ControllerFromJson(Json::parse(R"({"defaultState": "Idle", "parameters": [)" + params +
                                        R"(], "states": [)" + states + R"(], "transitions": [)" + trans +
                                        "]}"));
}

// A move: the state slides the entity's x from `from` to `to` over `seconds`, and calls
// `endCall` (an operation of the entity's components) at its very end.
struct Move {
  std::string state;
  float from, to;
  float seconds;
  std::string endCall;  // empty: none
};

// The moves as states, with no transitions between them.
inline std::shared_ptr<AnimatorController> MoveController(const std::vector<Move>& moves,
                                                          const std::string& defaultState) {
  std::string states;
  for (const Move& m : moves) {
    std::string keys = "[[0, " + std::to_string(m.from) + "], [" + std::to_string(m.seconds) + ", " +
                       std::to_string(m.to) + "]]";
    std::string ev = m.endCall.empty() ? ""
                                       : R"([{"time": )" + std::to_string(m.seconds) + R"(, "function": ")" +
                                             m.endCall + R"("}])";
    states += std::string(states.empty() ? "" : ", ") + R"({"name": ")" + m.state + R"(", "clip": )" +
              XClip(keys, m.seconds, ev) + "}";
  }
  return ControllerFromJson(
      Json::parse(R"({"defaultState": ")" + defaultState + R"(", "states": [)" + states + "]}"));
}

inline void Frames(World& w, int n, float dt = 0.02f) {
  for (int i = 0; i < n; ++i) w.Frame(dt);
}

inline Animator* AddAnimator(Entity* e, std::shared_ptr<AnimatorController> c) {
  auto* a = e->AddComponent<Animator>();
  a->controller = std::move(c);
  return a;
}

}  // namespace kc::test
