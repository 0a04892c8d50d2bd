// The respawn volume with a car body in it: half-speed countdown, whole-number label,
// the move to the respawn point, re-arming on exit, and which colliders count.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <regex>

#include "DrivingFixture.h"
#include "driving/TimeRespawn.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"

namespace kc::test {
namespace {

const Vec3 kRespawnAt{0, 2, 300};

struct StuckScene {
  World w;
  TimeRespawn* respawn = nullptr;
  Entity* panel = nullptr;
  Text* label = nullptr;
  Entity* car = nullptr;
  Entity* body = nullptr;  // the car's collider object
  Rigidbody* rb = nullptr;

  // bodyTagged: the collider sits on a child that carries the tag itself.
  explicit StuckScene(bool bodyTagged = true) {
    Entity* volume = w.CreateEntity("StuckVolume");
    auto* box = volume->AddComponent<BoxCollider>();
    box->size = {20, 6, 20};
    box->isTrigger = true;
    respawn = volume->AddComponent<TimeRespawn>();
    panel = w.CreateEntity("Countdown");
    panel->SetActive(false);
    label = panel->AddComponent<Text>();
    respawn->TimeObj = panel;
    respawn->startText = label;
    Entity* point = w.CreateEntity("RespawnPoint");
    point->transform().SetPosition(kRespawnAt);
    point->transform().SetLocalEulerAngles({0, 90, 0});
    respawn->respawnPoint = point;

    car = w.CreateEntity("Car");
    car->SetTag("Player");
    car->transform().SetPosition({1, 0, 1});
    rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0;
    body = w.CreateEntity("Body", car);
    body->AddComponent<BoxCollider>()->size = {2, 1, 4};
    if (bodyTagged) body->SetTag("Player");
  }
  void Move(const Vec3& p) {
    car->transform().SetPosition(p);
    RunFor(w, 0.1f);
  }
  bool AtRespawn() const { return glm::distance(car->transform().position(), kRespawnAt) < 1e-3f; }
};

TEST(TimeRespawn, CarParkedFromTheStartGoesBackAfterTenSecondsThenTwentyAfterReentering) {
  StuckScene s;
  s.rb->angularVelocity = {0, 0.5f, 0};
  RunFor(s.w, 1.0f);
  EXPECT_TRUE(s.panel->activeSelf());
  EXPECT_EQ(s.label->text, "5") << "4.5 display units left, shown rounded";
  RunFor(s.w, 8.9f);  // 9.9 s in
  EXPECT_FALSE(s.AtRespawn());
  EXPECT_TRUE(std::regex_match(s.label->text, std::regex("-?[0-9]+"))) << "whole numbers: " << s.label->text;
  EXPECT_EQ(s.label->text, "0");
  RunFor(s.w, 0.2f);  // 10.1 s
  ASSERT_TRUE(s.AtRespawn());
  EXPECT_NEAR(s.car->transform().eulerAngles().y, 90, 5)
      << "the respawn heading (the spin turns it on a little)";
  EXPECT_FALSE(s.panel->activeSelf());
  EXPECT_EQ(s.respawn->player.get(), s.car);
  EXPECT_NEAR(glm::length(s.rb->velocity), 0, 1e-5);
  EXPECT_GT(s.rb->angularVelocity.y, 0.4f) << "the spin is left";

  // The move took the car out: re-armed to 10 display units.
  RunFor(s.w, 0.1f);
  EXPECT_FLOAT_EQ(s.respawn->timeLeft, 10);
  s.rb->angularVelocity = {0, 0, 0};
  s.Move({-2, 0, 3});
  RunFor(s.w, 19.8f);
  EXPECT_FALSE(s.AtRespawn());
  RunFor(s.w, 0.3f);
  EXPECT_TRUE(s.AtRespawn());
}

TEST(TimeRespawn, OnlyAColliderThatCarriesTheTagItselfCounts) {
  StuckScene s(false);  // the root is tagged, its collider's object is not
  RunFor(s.w, 12);
  EXPECT_FALSE(s.AtRespawn());
  EXPECT_FALSE(s.panel->activeSelf());
  EXPECT_FLOAT_EQ(s.respawn->timeLeft, 5);

  // An untagged collider leaving does not re-arm it either.
  s.respawn->timeLeft = 1;
  s.Move({100, 0, 100});
  EXPECT_FLOAT_EQ(s.respawn->timeLeft, 1);
}

}  // namespace
}  // namespace kc::test
