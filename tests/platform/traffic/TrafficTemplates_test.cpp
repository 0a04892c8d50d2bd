// The cars' traffic templates (prefabs/cars/<Car>_AI.json) driven by the traffic driver:
// each one, built from its file, keeps a lane at the lane's speed and stops in front of the
// player's car. This program links the road-traffic package only, so the templates' game
// components (random tuning, paint, lights, animators) are left out of the copy built
// here; the body, the colliders, the wheels and the vehicle controller are the file's.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "TrafficFixture.h"
#include "platform/core/Json.h"

namespace kc::test {
namespace {

// Drops the components of types this program does not know, down the tree.
void KeepKnownComponents(Json& entity, int& dropped) {
  if (entity.contains("components")) {
    Json kept = Json::array();
    for (Json& c : entity["components"]) {
      if (Types().Find(c.value("type", std::string())))
        kept.push_back(std::move(c));
      else
        ++dropped;
    }
    entity["components"] = std::move(kept);
  }
  if (entity.contains("children"))
    for (Json& child : entity["children"]) KeepKnownComponents(child, dropped);
}

TEST(TrafficTemplates, EveryTrafficTemplateKeepsItsLaneAndStopsForThePlayer) {
  World probe;
  std::vector<std::string> templates;
  for (const std::string& p : probe.assets().List("prefabs/cars", ".json"))
    if (p.size() > 8 && p.compare(p.size() - 8, 8, "_AI.json") == 0) templates.push_back(p);
  ASSERT_GE(templates.size(), 8u);
  for (const std::string& path : templates) {
    SCOPED_TRACE(path);
    World w;
    FlatGround(w, 800);
    Prefab prefab;
    prefab.root() = w.assets().ReadJson(path);
    int dropped = 0;
    KeepKnownComponents(prefab.root()["root"], dropped);
    EXPECT_GT(dropped, 0);  // the random looks are the game's
    WaypointPath* lane = Lane(w, "Road", Straight(400), false, 2);
    lane->speedLimit = 50;
    Entity* car = w.Instantiate(prefab, {2, 0, 1}, Quat(1, 0, 0, 0));
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->GetComponent<VehicleController>(), nullptr);
    EXPECT_FALSE(car->CompareTag("Player"));
    auto* d = car->AddComponent<TrafficCarDriver>();
    d->SetPath(lane);
    Car(w, "PlayerCar", {2, 0, 250}, 90, "Player");
    float worst = 0;
    for (int i = 0; i < 12 * 50; ++i) {
      w.Frame(kStep);
      if (i > 150) worst = std::max(worst, lane->Nearest(car->transform().position()).distance);
    }
    EXPECT_GT(d->speed, 40);
    EXPECT_LT(worst, 0.5f);
    EXPECT_EQ(d->state, TrafficCarDriver::kCruise);
    Drive(w, 25);
    EXPECT_EQ(d->state, TrafficCarDriver::kYieldPlayer);
    EXPECT_LT(std::abs(d->speed), 0.5f);
    EXPECT_GT(car->transform().up().y, 0.99f);
    float front = car->transform().position().z + 2.6f;  // about the longest template's half length
    EXPECT_LT(front, 250 - 0.9f - 3);
  }
}

}  // namespace
}  // namespace kc::test
