// Road traffic on the real free-roam map, driven through the console: the generator on the
// driving camera keeps its cars on the map's lanes round the player's car, and over a
// minute of driving none of them leaves its lane, rolls over or gets lost; the big map
// switches the traffic off and on again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/traffic/TrafficCarDriver.h"
#include "platform/traffic/TrafficGenerator.h"
#include "platform/traffic/WaypointPath.h"
#include "support/ConsoleWorld.h"

namespace kc {
namespace {

class FreeRoamTraffic : public ::testing::Test, public test::ConsoleWorld {
 protected:
  void Drive(int spawn) {
    World::Options o;
    o.seed = 5;
    Start(o);
    Ok("pref set int CarSelected 2");
    Ok("pref set int SpawnSelected " + std::to_string(spawn));
    Ok("load FreeRoam");
    Ok("framelen 0.1");
    Ok("wait 2");
    Entity* cam = world().FindByPath("/Main Camera");
    ASSERT_NE(cam, nullptr);
    gen_ = cam->GetComponent<TrafficGenerator>();
    ASSERT_NE(gen_, nullptr);
  }
  TrafficGenerator* gen_ = nullptr;
};

TEST_F(FreeRoamTraffic, TheCarsKeepToTheirLanesRoundThePlayer) {
  for (int spawn : {0, 4}) {
    SCOPED_TRACE("start point " + std::to_string(spawn));
    Drive(spawn);
    ASSERT_FALSE(gen_->paths.empty());
    std::map<const Entity*, float> worst;
    int samples = 0, moving = 0;
    for (int t = 0; t < 60; ++t) {
      Ok("wait 1");
      for (TrafficCarDriver* d : world().FindObjectsOfType<TrafficCarDriver>()) {
        const Transform& tr = d->entity().transform();
        ++samples;
        if (d->speed > 10) ++moving;
        // Cruising or following, the car is in its lane; nothing is ever on its side or lost.
        if (d->state == TrafficCarDriver::kCruise || d->state == TrafficCarDriver::kFollow)
          worst[&d->entity()] = std::max(worst[&d->entity()], std::abs(d->lateralError));
        EXPECT_GT(tr.up().y, 0.8f) << EntityPathOf(&d->entity());
        EXPECT_NE(d->resetReason, static_cast<int>(TrafficResetReason::UpsideDown))
            << EntityPathOf(&d->entity());
        EXPECT_NE(d->resetReason, static_cast<int>(TrafficResetReason::Lost)) << EntityPathOf(&d->entity());
        WaypointPath* lane = d->path.get();
        ASSERT_NE(lane, nullptr);
        // Never farther from its lane than the junction's paving and the road's verge: lanes
        // lead into each other at their ends (near one the car may already be on the next),
        // a car steers back into its lane coming out of a dead end's turning loop, and the
        // drivers do not yield to crossing traffic, so a bump at a junction can push one
        // aside, after which it steers back.
        float off = lane->Nearest(tr.position()).distance;
        if (WaypointPath* next = lane->next.get()) off = std::min(off, next->Nearest(tr.position()).distance);
        EXPECT_LT(off, 8.0f) << EntityPathOf(&d->entity()) << " on " << EntityPathOf(&lane->entity())
                             << " in state " << d->state << " at " << tr.position().x << ", "
                             << tr.position().z << " after " << t << " s";
      }
    }
    EXPECT_GE(gen_->carCount, 8) << "the traffic round the car";
    EXPECT_GT(moving, samples / 3) << "most of them drive";
    for (const auto& [car, lateral] : worst) EXPECT_LT(lateral, 1.5f) << EntityPathOf(car);
    Stop();
  }
}

TEST_F(FreeRoamTraffic, TheBigMapSwitchesTheTrafficOffAndOn) {
  Drive(1);
  Ok("wait 6");
  const int cars = gen_->carCount;
  ASSERT_GT(cars, 0);
  Ok("click /DriveCanvas/SceneControls/Map");
  Ok("wait 1");
  EXPECT_FALSE(gen_->running());
  for (const EntityRef& c : gen_->cars()) EXPECT_FALSE(c->activeSelf());
  Ok("wait 3");
  EXPECT_EQ(gen_->carCount, cars) << "none made or taken away while off";
  Ok("click /MapCanvas/Close");
  Ok("wait 4");
  EXPECT_TRUE(gen_->running());
  for (const EntityRef& c : gen_->cars()) EXPECT_TRUE(c->activeSelf());
}

}  // namespace
}  // namespace kc
