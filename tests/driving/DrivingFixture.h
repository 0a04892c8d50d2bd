// Small driving scenes built in code: car templates as prefabs (a tagged root with a body,
// a box collider and the props the relays reach), probes that stand in for the
// components later modules bring (weather, wheel spray, online props, photo mode), and a
// manual clock of 0.02 s frames (one physics step each).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driving/CarReplacedListener.h"
#include "driving/MapPanZoom.h"
#include "driving/OnlinePropCalls.h"
#include "driving/PhotoModeSwitch.h"
#include "driving/WheelSpray.h"
#include "platform/core/Json.h"
#include "platform/core/World.h"

namespace kc::test {

constexpr float kFrame = 0.02f;

inline void RunFor(World& w, float seconds, float frame = kFrame) {
  const int n = static_cast<int>(seconds / frame + 0.5f);
  for (int i = 0; i < n; ++i) w.Frame(frame);
}

// What the stand-ins were asked to do, in order.
struct Calls {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
  int Count(const std::string& s) const {
    int n = 0;
    for (const auto& l : lines) n += l == s;
    return n;
  }
};

// Every probe writes into the Calls of its World's test, set by the fixture.
inline Calls*& ProbeCalls() {
  static Calls* calls = nullptr;
  return calls;
}
inline void Note(const std::string& s) {
  if (Calls* c = ProbeCalls()) c->Add(s);
}

class WeatherProbe : public Component, public CarReplacedListener {
 public:
  void ReFindWheelSplash() override { Note("ReFindWheelSplash"); }
};
class SprayProbe : public Component, public WheelSpray {
 public:
  void SetSplashActive(bool on) override { Note(std::string("splash ") + (on ? "on" : "off")); }
};
class LightsOnlineProbe : public Component, public OnlineLights {
 public:
  void ActiveObOnline() override { Note("lights on, all peers"); }
  void DeactiveObOnline() override { Note("lights off, all peers"); }
};
class SignalsOnlineProbe : public Component, public OnlineTurnSignals {
 public:
  void Anim1Online() override { Note("signals 1, all peers"); }
  void Anim2Online() override { Note("signals 2, all peers"); }
  void Anim3Online() override { Note("signals 3, all peers"); }
  void AnimatorOFFOnline() override { Note("signals off, all peers"); }
};
class HornOnlineProbe : public Component, public OnlineHorn {
 public:
  void PlayHornOnline() override { Note("horn, all peers"); }
  void StopHornOnline() override { Note("no horn, all peers"); }
};
class WipersOnlineProbe : public Component, public OnlineWipers {
 public:
  void StartWipersOnline() override { Note("wipers, all peers"); }
};
class PhotoProbe : public Component, public PhotoModeSwitch {
 public:
  void PhotomodeON() override { Note("photo mode on"); }
};
class PanZoomProbe : public Component, public MapPanZoom {};

// A car template: root "<name>" tagged "Player" with a body and collider; with props,
// the light, turn signals, horn, wipers, phone menu, drone and top buttons that the
// relays reach, and (online) the probes beside them.
inline std::shared_ptr<Prefab> CarTemplate(const std::string& name, bool props, bool online = false) {
  Json root = {{"name", name},
               {"tag", "Player"},
               {"components", Json::array({{{"type", "Rigidbody"}, {"fields", {{"useGravity", false}}}},
                                           {{"type", "BoxCollider"}, {"fields", {{"size", {2, 1, 4}}}}}})}};
  if (props) {
    Json& comps = root["components"];
    comps.push_back({{"type", "ButtonObjActivator"}, {"fields", {{"Object0", "#light"}}}});
    comps.push_back({{"type", "CarFinderComponents"},
                     {"fields",
                      {{"Smerovky", "#signals"},
                       {"Horn", "#horn"},
                       {"Wipers", "#wipers"},
                       {"SmartPhoneMenu", "#phone"},
                       {"Drone", "#drone"},
                       {"TopButtons", "#top"}}}});
    comps.push_back({{"type", "SprayProbe"}, {"enabled", false}});
    Json signals =
        Json::array({{{"type", "Animator"}}, {{"type", "anima3"}, {"fields", {{"animator", "#signals"}}}}});
    Json horn = Json::array({{{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}}}},
                             {{"type", "CarHorn"}, {"fields", {{"Carhorn", "#horn"}}}}});
    Json wipers = Json::array({{{"type", "Wipers"}}});
    if (online) {
      comps.push_back({{"type", "LightsOnlineProbe"}});
      signals.push_back({{"type", "SignalsOnlineProbe"}});
      horn.push_back({{"type", "HornOnlineProbe"}});
      wipers.push_back({{"type", "WipersOnlineProbe"}});
    }
    root["children"] = Json::array({
        {{"id", "light"}, {"name", "Light"}, {"active", false}},
        {{"id", "signals"}, {"name", "Signals"}, {"components", signals}},
        {{"id", "horn"}, {"name", "Horn"}, {"components", horn}},
        {{"id", "wipers"}, {"name", "Wipers"}, {"components", wipers}},
        {{"id", "phone"}, {"name", "Phone"}, {"active", false}},
        {{"id", "drone"}, {"name", "Drone"}},
        {{"id", "top"}, {"name", "TopButtons"}, {"active", false}},
        {{"name", "CarCanvas"}, {"components", Json::array({{{"type", "CanvasGroup"}}})}},
    });
  }
  auto p = std::make_shared<Prefab>();
  p->root() = {{"root", root}};
  p->SetPath("prefabs/test/" + name + ".json");
  return p;
}

}  // namespace kc::test
