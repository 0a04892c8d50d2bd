// The traffic driver on a flat ground built in code: it keeps its lane on a straight and
// round a curve at the speed the lane allows, stops behind a wall and in front of the
// player's car without touching them, follows a slower car, comes back after a push, asks
// for a reset when it lies on its roof, and hands the car back when it is switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "TrafficFixture.h"
#include "support/TestComponent.h"

namespace kc::test {

KC_TEST_COMPONENT(HitCounter);

namespace {

// The car's origin (its centre, on the ground) against the lane, sampled every step.
struct LaneTrack {
  float worstLateral = 0;
  float topSpeed = 0;
  float travelled = 0;  // metres
};

LaneTrack Follow(World& w, TrafficCarDriver* d, WaypointPath* lane, float seconds, float settle = 0) {
  LaneTrack out;
  Drive(w, settle);
  int n = static_cast<int>(std::lround(seconds / kStep));
  for (int i = 0; i < n; ++i) {
    w.Frame(kStep);
    Vec3 p = d->entity().transform().position();
    out.worstLateral = std::max(out.worstLateral, lane->Nearest(p).distance);
    out.topSpeed = std::max(out.topSpeed, d->speed);
    out.travelled += d->speed / 3.6f * kStep;
  }
  return out;
}

TEST(TrafficDriver, KeepsItsLaneOnAStraightAndRoundACurve) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    bool closed;
    float laneOffset;
    Vec3 start;
    float yaw;
    float maxLateral;          // metres off the lane, once under way
    float minSpeed, maxSpeed;  // km/h it settles between
  };
  const float r = 40;
  const float curveSpeed = std::sqrt(3 * (r - 2)) * 3.6f;  // the lane 2 m inside the ring
  const Case cases[] = {
      {"straight", Straight(600), false, 2, {2, 0, 2}, 0, 0.3f, 45, 52},
      {"curve", Circle(r, 64), true, 2, {r - 2, 0, 0}, 180, 0.6f, curveSpeed - 5, curveSpeed + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    FlatGround(w, 1500);
    WaypointPath* lane = Lane(w, "Road", c.points, c.closed, c.laneOffset);
    lane->speedLimit = 50;
    TrafficCarDriver* d = TrafficCar(w, "Traffic", lane, c.start, c.yaw);
    LaneTrack track = Follow(w, d, lane, 20, 6);
    EXPECT_LT(track.worstLateral, c.maxLateral);
    EXPECT_GT(d->speed, c.minSpeed);
    EXPECT_LT(track.topSpeed, c.maxSpeed);
    EXPECT_EQ(d->state, TrafficCarDriver::kCruise);
    EXPECT_FALSE(d->resetRequested);
    EXPECT_GT(track.travelled, 200);
  }
}

TEST(TrafficDriver, TakesASharpCornerSlowlyAndStopsAtTheEndOfItsLane) {
  World w;
  FlatGround(w, 1000);
  // 150 m north, a right-angle corner, 100 m east: an open lane with nothing after it.
  WaypointPath* lane = Lane(w, "Road", {{0, 0, 0}, {0, 0, 150}, {100, 0, 150}}, false, 0);
  lane->speedLimit = 70;
  TrafficCarDriver* d = TrafficCar(w, "Traffic", lane, {0, 0, 1});
  float cornerSpeed = 100, worst = 0;
  for (int i = 0; i < 60 * 50; ++i) {
    w.Frame(kStep);
    Vec3 p = d->entity().transform().position();
    worst = std::max(worst, lane->Nearest(p).distance);
    if (std::abs(p.z - 150) < 8 && std::abs(p.x) < 8) cornerSpeed = std::min(cornerSpeed, d->speed);
  }
  EXPECT_LT(cornerSpeed, 30);
  EXPECT_LT(worst, 3.0f);  // it cuts the corner a little, as a driver does
  EXPECT_TRUE(d->reachedEnd);
  EXPECT_EQ(d->state, TrafficCarDriver::kWait);
  EXPECT_LT(std::abs(d->speed), 1);
  Vec3 p = d->entity().transform().position();
  EXPECT_NEAR(p.x, 100, 3);
  EXPECT_NEAR(p.z, 150, 1);
}

TEST(TrafficDriver, StopsBehindAWallAndInFrontOfThePlayersCarWithoutTouching) {
  struct Case {
    const char* name;
    bool player;
    float minGap, maxGap;  // metres from its bumper to the obstacle once stopped
  };
  const Case cases[] = {{"a wall", false, 2.0f, 4.5f}, {"the player's car", true, 4.5f, 8.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    FlatGround(w);
    WaypointPath* lane = Lane(w, "Road", Straight(300), false);
    lane->speedLimit = 60;
    TrafficCarDriver* d = TrafficCar(w, "Traffic", lane, {0, 0, 1});
    float nearSide = 0;
    Entity* obstacle = nullptr;
    if (c.player) {
      // Parked across the lane, 120 m on.
      VehicleController* p = Car(w, "PlayerCar", {0, 0, 122}, 90, "Player");
      obstacle = &p->entity();
      nearSide = 122 - 0.9f;
    } else {
      obstacle = w.CreateEntity("Wall");
      obstacle->transform().SetPosition({0, 1, 120});
      obstacle->AddComponent<BoxCollider>()->size = {6, 2, 0.5f};
      nearSide = 120 - 0.25f;
    }
    auto* hits = obstacle->AddComponent<HitCounter>();
    Drive(w, 6);
    EXPECT_GT(d->speed, 45);  // up to speed before it sees it
    Drive(w, 14);
    EXPECT_TRUE(hits->hits.empty()) << hits->hits.front();
    EXPECT_LT(std::abs(d->speed), 0.5f);
    float gap = nearSide - (d->entity().transform().position().z + 2.1f);
    EXPECT_GT(gap, c.minGap);
    EXPECT_LT(gap, c.maxGap);
    EXPECT_EQ(d->state, c.player ? TrafficCarDriver::kYieldPlayer : TrafficCarDriver::kStop);
    EXPECT_EQ(d->obstacleIsPlayer, c.player);
    EXPECT_GT(d->brake, 0.9f);
    if (c.player) {
      // The player drives off: the traffic car goes on.
      w.DestroyImmediate(obstacle);
      Drive(w, 4);
      EXPECT_GT(d->speed, 20);
      EXPECT_EQ(d->state, TrafficCarDriver::kCruise);
    }
  }
}

TEST(TrafficDriver, NeverPushesWhatAlreadyTouchesItsBumper) {
  struct Case {
    const char* name;
    bool player;
    float gap;  // metres from its bumper to the obstacle when it starts
  };
  // Made where something stands (a spawn, a reset) or left touching after a knock.
  const Case cases[] = {{"the player's car, 0.2 m away", true, 0.2f},
                        {"the player's car, touching", true, 0},
                        {"a crate, touching", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    FlatGround(w);
    WaypointPath* lane = Lane(w, "Road", Straight(300), false);
    TrafficCarDriver* d = TrafficCar(w, "Traffic", lane, {0, 0, 1});
    Entity* other = nullptr;
    if (c.player) {
      other = &Car(w, "PlayerCar", {0, 0, 1 + 2.1f + c.gap + 0.9f}, 90, "Player")->entity();
    } else {
      other = w.CreateEntity("Crate");
      other->transform().SetPosition({0, 0.6f, 1 + 2.1f + c.gap + 0.6f});
      other->AddComponent<BoxCollider>()->size = {1.2f, 1.2f, 1.2f};
      other->AddComponent<Rigidbody>()->mass = 60;
    }
    Drive(w, 0.5f);
    Vec3 at = other->transform().position();
    Drive(w, 5);
    EXPECT_LT(glm::length(other->transform().position() - at), 0.05f);
    EXPECT_LT(std::abs(d->speed), 0.5f);
    EXPECT_EQ(d->state, c.player ? TrafficCarDriver::kYieldPlayer : TrafficCarDriver::kStop);
  }
}

TEST(TrafficDriver, FollowsASlowerCarAtADistance) {
  World w;
  FlatGround(w, 1500);
  WaypointPath* lane = Lane(w, "Road", Straight(700), false);
  lane->speedLimit = 80;
  TrafficCarDriver* slow = TrafficCar(w, "Slow", lane, {0, 0, 40});
  slow->maxSpeed = 30;
  TrafficCarDriver* fast = TrafficCar(w, "Fast", lane, {0, 0, 1});
  auto* hits = slow->entity().AddComponent<HitCounter>();
  float closest = 1e9f;
  for (int i = 0; i < 30 * 50; ++i) {
    w.Frame(kStep);
    float gap = slow->entity().transform().position().z - fast->entity().transform().position().z - 4.2f;
    if (i > 50) closest = std::min(closest, gap);
  }
  EXPECT_TRUE(hits->hits.empty());
  EXPECT_NEAR(slow->speed, 30, 3);
  EXPECT_NEAR(fast->speed, slow->speed, 3);
  EXPECT_EQ(fast->state, TrafficCarDriver::kFollow);
  // About its stopping gap plus its time gap at 30 km/h.
  EXPECT_GT(closest, 3 + 1.2f * 30 / 3.6f - 4);
  float gap = slow->entity().transform().position().z - fast->entity().transform().position().z - 4.2f;
  EXPECT_LT(gap, 3 + 1.2f * 30 / 3.6f + 6);
}

TEST(TrafficDriver, ComesBackOntoTheLaneAfterAPush) {
  struct Case {
    const char* name;
    Vec3 shove;  // metres sideways it is put
    float turn;  // degrees it is turned
  };
  const Case cases[] = {{"pushed aside", {6, 0, 0}, 0},
                        {"pushed aside and turned away", {-7, 0, 0}, -70},
                        {"turned round", {3, 0, 0}, 160}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    FlatGround(w, 1500);
    WaypointPath* lane = Lane(w, "Road", Straight(700), false);
    TrafficCarDriver* d = TrafficCar(w, "Traffic", lane, {0, 0, 1});
    d->autoReset = false;
    bool asked = false;
    d->onResetRequested = [&](TrafficCarDriver&) { asked = true; };
    Drive(w, 5);
    // A hit from the side: the car is thrown off the lane and spun.
    Transform& t = d->entity().transform();
    auto* rb = d->entity().GetComponent<Rigidbody>();
    Vec3 at = t.position() + c.shove;
    rb->Teleport(at, AngleAxis(c.turn, kUp) * t.rotation());
    float before = d->distanceAlong;
    Drive(w, 1);
    EXPECT_EQ(d->state, TrafficCarDriver::kReturn);
    Drive(w, 19);
    EXPECT_FALSE(asked);
    EXPECT_LT(lane->Nearest(t.position()).distance, 1.0f);
    EXPECT_GT(t.forward().z, 0.95f);  // facing along the lane again
    EXPECT_GT(d->distanceAlong, before + 40);
    EXPECT_EQ(d->state, TrafficCarDriver::kCruise);
  }
}

TEST(TrafficDriver, OnItsRoofItAsksForAResetAndIsPutBackOnTheLane) {
  World w;
  FlatGround(w);
  WaypointPath* lane = Lane(w, "Road", Straight(300), false, 2);
  TrafficCarDriver* d = TrafficCar(w, "Traffic", lane, {2, 0, 1});
  int calls = 0;
  d->onResetRequested = [&](TrafficCarDriver& who) {
    ++calls;
    EXPECT_EQ(&who, d);
  };
  Drive(w, 4);
  auto* rb = d->entity().GetComponent<Rigidbody>();
  Transform& t = d->entity().transform();
  rb->Teleport(t.position() + Vec3(0, 2, 0), AngleAxis(180, kForward) * t.rotation());
  Drive(w, 2);
  EXPECT_EQ(calls, 0);  // not at once: it might roll back
  Drive(w, 2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(d->resetRequested);
  EXPECT_EQ(d->resetReason, static_cast<int>(TrafficResetReason::UpsideDown));
  EXPECT_EQ(d->state, TrafficCarDriver::kWait);
  Drive(w, 2);
  EXPECT_EQ(calls, 1);  // asked once
  // The owner puts it back: on the lane, upright, and it drives on.
  d->ResetOnPath();
  EXPECT_FALSE(d->resetRequested);
  EXPECT_GT(t.up().y, 0.99f);
  EXPECT_LT(lane->Nearest(t.position()).distance, 0.1f);
  Drive(w, 5);
  EXPECT_GT(d->speed, 30);
  EXPECT_EQ(calls, 1);

  // Without a handler it puts itself back.
  d->onResetRequested = nullptr;
  rb->Teleport(t.position() + Vec3(0, 2, 0), AngleAxis(180, kForward) * t.rotation());
  Drive(w, 4);
  EXPECT_FALSE(d->resetRequested);
  EXPECT_GT(t.up().y, 0.99f);
}

TEST(TrafficDriver, StuckAgainstAWallItBacksOutThenAsksForAReset) {
  World w;
  FlatGround(w);
  WaypointPath* lane = Lane(w, "Road", Straight(300), false);
  TrafficCarDriver* d = TrafficCar(w, "Traffic", lane, {0, 0, 1});
  d->autoReset = false;
  Drive(w, 3);
  // Boxed in off the lane, nose to a wall, walls behind and beside: nowhere to go.
  Transform& t = d->entity().transform();
  Vec3 at(12, 0, t.position().z);
  d->entity().GetComponent<Rigidbody>()->Teleport(at, AngleAxis(90, kUp));
  auto wall = [&](Vec3 c, Vec3 size) {
    Entity* e = w.CreateEntity("Wall");
    e->transform().SetPosition(c);
    e->AddComponent<BoxCollider>()->size = size;
  };
  wall(at + Vec3(3.2f, 1, 0), {0.5f, 2, 8});
  wall(at + Vec3(-3.4f, 1, 0), {0.5f, 2, 8});
  wall(at + Vec3(0, 1, 1.6f), {7, 2, 0.5f});
  wall(at + Vec3(0, 1, -1.6f), {7, 2, 0.5f});
  bool reversed = false;
  for (int i = 0; i < 15 * 50 && !d->resetRequested; ++i) {
    w.Frame(kStep);
    reversed = reversed || d->state == TrafficCarDriver::kReverse;
  }
  EXPECT_TRUE(reversed);
  EXPECT_TRUE(d->resetRequested);
  EXPECT_EQ(d->resetReason, static_cast<int>(TrafficResetReason::Stuck));
}

TEST(TrafficDriver, SwitchedOffItHandsTheCarBackAndWithoutALaneItHolds) {
  World w;
  FlatGround(w);
  WaypointPath* lane = Lane(w, "Road", Straight(300), false);
  TrafficCarDriver* d = TrafficCar(w, "Traffic", lane, {0, 0, 1});
  auto* vc = d->entity().GetComponent<VehicleController>();
  Drive(w, 3);
  EXPECT_TRUE(vc->overridden());
  d->SetEnabled(false);
  EXPECT_FALSE(vc->overridden());
  EXPECT_EQ(d->state, TrafficCarDriver::kWait);
  d->SetEnabled(true);
  d->SetPath(nullptr);
  Drive(w, 6);
  EXPECT_LT(std::abs(vc->speed), 0.5f);
  EXPECT_GT(d->brake, 0.9f);
  // Given a lane again, with the car far from its start, it finds its place on it.
  d->SetPath(lane);
  Drive(w, 3);
  EXPECT_GT(d->speed, 20);
  EXPECT_NEAR(d->distanceAlong, d->entity().transform().position().z - 1.35f, 0.5f);
}

TEST(TrafficDriver, AnOpenLaneLeadsIntoItsNextOne) {
  World w;
  FlatGround(w, 1000);
  WaypointPath* first = Lane(w, "First", Straight(100), false);
  WaypointPath* second = Lane(w, "Second", {{0, 0, 100}, {0, 0, 200}, {100, 0, 300}}, false);
  first->next = second;
  TrafficCarDriver* d = TrafficCar(w, "Traffic", first, {0, 0, 1});
  Drive(w, 15);
  EXPECT_EQ(d->path.get(), second);
  EXPECT_FALSE(d->reachedEnd);
  EXPECT_GT(d->entity().transform().position().z, 120);
}

TEST(TrafficDriver, ADriveRepeatsExactly) {
  auto run = [](std::vector<Vec3>& out) {
    World w;
    FlatGround(w);
    WaypointPath* ring = Lane(w, "Ring", Circle(40, 40), true, 2);
    TrafficCarDriver* a = TrafficCar(w, "A", ring, {38, 0, 0}, 180);
    TrafficCarDriver* b = TrafficCar(w, "B", ring, {38, 0, 14}, 180);  // close behind A
    a->maxSpeed = 25;
    Car(w, "PlayerCar", {-38, 0, 0}, 90, "Player");
    Drive(w, 25);
    for (TrafficCarDriver* d : {a, b}) out.push_back(d->entity().transform().position());
  };
  std::vector<Vec3> first, second;
  run(first);
  run(second);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace kc::test
