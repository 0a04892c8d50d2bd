// Small scenes for the props' activities, built in code and stepped by a manual clock of
// 0.02 s frames (one physics step each): bodies that stand in for the player's car and
// for trailers, and stand-ins for what the driving module brings (the HUD fader that
// cut-scenes hide, the car spawner that knows the current car).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "props/CutsceneHud.h"
#include "props/PlayerCarSource.h"

namespace kc::test {

constexpr float kFrame = 0.02f;

inline void RunFor(World& w, float seconds, float frame = kFrame) {
  const int n = static_cast<int>(seconds / frame + 0.5f);
  for (int i = 0; i < n; ++i) w.Frame(frame);
}

// Which of the car's objects carry the "Player" tag.
enum class Tagging {
  RootOnly,  // the root; its collider is an untagged child (a wheel)
  Collider,  // the root and the collider's own object (the body)
  None,      // something else driving into the zone
};

inline const char* TaggingName(Tagging t) {
  switch (t) {
    case Tagging::RootOnly:
      return "root-tagged car touching with an untagged wheel";
    case Tagging::Collider:
      return "car touching with its tagged body";
    case Tagging::None:
      return "untagged body";
  }
  return "?";
}

// A body without gravity, kept far away until moved into a zone. The collider is the
// child "Part".
struct Mover {
  Entity* root = nullptr;
  Entity* part = nullptr;
  Rigidbody* body = nullptr;
  Mover(World& w, Tagging t, const std::string& tag = "Player") {
    root = w.CreateEntity("Car");
    root->transform().SetPosition({0, 0, 100});
    body = root->AddComponent<Rigidbody>();
    body->useGravity = false;
    part = w.CreateEntity("Part", root);
    part->AddComponent<BoxCollider>()->size = {1, 1, 1};
    if (t != Tagging::None) root->SetTag(tag);
    if (t == Tagging::Collider) part->SetTag(tag);
  }
  void MoveTo(const Vec3& p) {
    root->transform().SetPosition(p);
    body->SetVelocity(Vec3(0));
  }
};

// A trigger volume at the origin (4 m cube) carrying the zone component under test.
inline Entity* Zone(World& w, const std::string& name = "Zone", const Vec3& at = Vec3(0)) {
  Entity* z = w.CreateEntity(name);
  z->transform().SetPosition(at);
  auto* box = z->AddComponent<BoxCollider>();
  box->size = {4, 4, 4};
  box->isTrigger = true;
  return z;
}

// The HUD fader as the cut-scenes see it: hidden or shown, and how often each was asked.
class HudProbe : public Component, public CutsceneHud {
 public:
  bool hidden = false;
  int hides = 0, shows = 0;
  void DisableUIforHeli() override { hidden = true, ++hides; }
  void Show() override { hidden = false, ++shows; }
};

// The car spawner as FollowTarget sees it.
class CarSourceProbe : public Component, public PlayerCarSource {
 public:
  EntityRef car;
  Entity* CurrentCar() const override { return car.get(); }
};

}  // namespace kc::test
