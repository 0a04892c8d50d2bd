// The traffic generator: its on/off switch, and the cars it keeps on the lanes round the
// camera (how many, where they appear, when they go).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Json.h"
#include "platform/core/World.h"
#include "platform/traffic/TrafficCarDriver.h"
#include "platform/traffic/TrafficGenerator.h"
#include "platform/traffic/WaypointPath.h"

namespace kc {
namespace {

// A generator that has made cars (the road paths that make them come later).
class CarsForTest : public TrafficGenerator {
 public:
  void Add(Entity* car) { Adopt(car); }
};

TEST(TrafficGenerator, SwitchingOffHidesItsCarsAndOnBringsThemBack) {
  World w;
  Entity* cam = w.CreateEntity("MainCamera");
  auto* gen = cam->AddComponent<CarsForTest>();
  Entity* a = w.CreateEntity("TrafficCar");
  Entity* b = w.CreateEntity("TrafficCar");
  gen->Add(a);
  gen->Add(b);
  w.Frame(0.02f);
  EXPECT_TRUE(gen->running());
  EXPECT_TRUE(a->activeSelf() && b->activeSelf());

  gen->TrafficOff();
  EXPECT_FALSE(gen->running());
  EXPECT_FALSE(a->activeSelf() || b->activeSelf());
  Entity* c = w.CreateEntity("TrafficCar");
  gen->Add(c);
  EXPECT_FALSE(c->activeSelf()) << "a car taken on while off waits hidden";

  w.Destroy(a);  // a car that went meanwhile is dropped
  w.Frame(0.02f);
  gen->TrafficOn();
  EXPECT_TRUE(gen->running());
  EXPECT_TRUE(b->activeSelf() && c->activeSelf());
  EXPECT_EQ(gen->cars().size(), 2u);

  // Its cars go with it.
  EntityRef rb(b);
  w.Destroy(cam);
  w.Frame(0.02f);
  w.Frame(0.02f);
  EXPECT_FALSE(rb);
}

TEST(TrafficGenerator, WithNoCarsTheSwitchStillWorks) {
  World w;
  auto* gen = w.CreateEntity("MainCamera")->AddComponent<TrafficGenerator>();
  ASSERT_TRUE(w.CallOperation(*gen, "TrafficOff"));
  EXPECT_FALSE(gen->running());
  EXPECT_FALSE(gen->enabled());
  ASSERT_TRUE(w.CallOperation(*gen, "TrafficOn"));
  EXPECT_TRUE(gen->running());
  EXPECT_TRUE(gen->cars().empty());
}

}  // namespace
}  // namespace kc

// ---- the cars it keeps on the lanes ---------------------------------------------------------------

namespace kc {
namespace {

// A 1 m box that stands in for a traffic car (no engine: the generator's work is where
// and how many, not the driving).
std::shared_ptr<Prefab> BoxCar() {
  auto p = std::make_shared<Prefab>();
  p->root() = Json::parse(R"({"root": {"name": "BoxCar", "components": [
      {"type": "Rigidbody", "fields": {"mass": 1000, "isKinematic": true}},
      {"type": "BoxCollider", "fields": {"size": [1.8, 1.2, 4]}}]}})");
  p->SetPath("prefabs/test/box_car.json");
  return p;
}

// Seeded: the places are drawn at random, and a random draw can leave gaps too short for
// the last car even where a packed lane would hold it (about one clock-seeded run in 25
// made five cars of six round the player).
World::Options Seeded() {
  World::Options o;
  o.seed = 7;
  return o;
}

struct Roads {
  World w{Seeded()};
  Entity* cam = nullptr;
  TrafficGenerator* gen = nullptr;
  WaypointPath* lane = nullptr;
  Roads() {
    // A straight lane 1 km long along +z through the origin.
    Entity* l = w.CreateEntity("Lane");
    lane = l->AddComponent<WaypointPath>();
    lane->points = {{0, 0, -500}, {0, 0, 500}};
    cam = w.CreateEntity("MainCamera");
    cam->transform().SetPosition({0, 5, 0});
    gen = cam->AddComponent<TrafficGenerator>();
    gen->carTemplates = {BoxCar()};
    gen->paths = {lane};
    gen->maxCars = 6;
    gen->minSpawnDistance = 40;
    gen->spawnDistance = 120;
    gen->despawnDistance = 200;
    gen->carGap = 18;
    w.Frame(0.02f);
  }
  void Passes(int n) {
    for (int i = 0; i < n; ++i) {
      gen->Pass();
      w.Frame(0.02f);
    }
  }
  float Gap(const Vec3& p) const {
    float gap = 1e9f;
    for (const EntityRef& r : gen->cars())
      if (r && glm::distance(r->transform().position(), p) > 1e-3f)
        gap = std::min(gap, glm::distance(r->transform().position(), p));
    return gap;
  }
};

TEST(TrafficGenerator, FillsTheLanesRoundTheCameraUpToItsCountAtClearPlaces) {
  Roads r;
  Entity* player = r.w.CreateEntity("PlayerCar");
  player->SetTag("Player");
  player->transform().SetPosition({0, 0, 70});
  r.Passes(200);
  ASSERT_EQ(r.gen->carCount, 6);
  ASSERT_EQ(r.gen->cars().size(), 6u);
  for (const EntityRef& c : r.gen->cars()) {
    const Vec3 p = c->transform().position();
    const float d = glm::distance(p, r.cam->transform().position());
    EXPECT_GE(d, 40 - 1e-3f);
    EXPECT_LE(d, 120 + 1e-3f);
    EXPECT_NEAR(p.x, 0, 1e-3f) << "on the lane";
    EXPECT_GE(r.Gap(p), 18 - 1e-3f) << "clear of the other cars";
    EXPECT_GE(glm::distance(p, player->transform().position()), 18 - 1e-3f) << "clear of the player's car";
    EXPECT_GT(glm::dot(c->transform().forward(), Vec3(0, 0, 1)), 0.999f) << "facing along the lane";
    auto* d2 = c->GetComponent<TrafficCarDriver>();
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(d2->path.get(), r.lane);
  }
}

TEST(TrafficGenerator, TakesAwayCarsLeftBehindAndMakesNewOnesAhead) {
  Roads r;
  r.Passes(200);
  ASSERT_EQ(r.gen->carCount, 6);
  std::vector<EntityRef> before(r.gen->cars().begin(), r.gen->cars().end());
  r.cam->transform().SetPosition({0, 5, 400});  // the camera drives on 400 m
  r.Passes(1);
  for (const EntityRef& c : before) EXPECT_FALSE(c) << "farther than 200 m: taken away";
  r.Passes(200);
  EXPECT_EQ(r.gen->carCount, 6);
  for (const EntityRef& c : r.gen->cars()) EXPECT_GT(c->transform().position().z, 400 - 121);
}

TEST(TrafficGenerator, SwitchedOffItMakesNoCarsAndBringsItsOwnBack) {
  Roads r;
  r.Passes(3);
  const size_t made = r.gen->cars().size();
  ASSERT_GT(made, 0u);
  r.gen->TrafficOff();
  r.Passes(50);
  EXPECT_EQ(r.gen->cars().size(), made);
  for (const EntityRef& c : r.gen->cars()) EXPECT_FALSE(c->activeSelf());
  r.gen->TrafficOn();
  for (const EntityRef& c : r.gen->cars()) EXPECT_TRUE(c->activeSelf());
  // Its own routine keeps the count while on, a pass every half second.
  for (int i = 0; i < 50 * 20; ++i) r.w.Frame(0.02f);
  EXPECT_EQ(r.gen->carCount, 6);
}

TEST(TrafficGenerator, WithoutLanesOrModelsItMakesNothing) {
  struct Case {
    const char* what;
    bool lanes, models, placeholder;
  } cases[] = {{"no lanes", false, true, false},
               {"no models", true, false, false},
               {"a model that failed to load", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Roads r;
    if (!c.lanes) r.gen->paths.clear();
    if (!c.models) r.gen->carTemplates.clear();
    if (c.placeholder) r.gen->carTemplates.front()->MarkPlaceholder();
    r.Passes(20);
    EXPECT_EQ(r.gen->carCount, 0);
  }
}

}  // namespace
}  // namespace kc
