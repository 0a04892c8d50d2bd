// The map's activities in the real window (SDL's off-screen driver under ctest), driven
// through the console as a player would: the towing helicopter carrying the car on its
// rope (at 1280x720), the ferry crossing the channel under the crossing's own screen (at
// 800x480), and traffic cars on a road ahead of the player's car, with pixels checked
// where those are on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/traffic/TrafficCarDriver.h"
#include "platform/traffic/WaypointPath.h"
#include "FreeRoamDrive.h"

namespace kc {
namespace {

class ActivityShots : public test::FreeRoamDrive {
 protected:
  ActivityShots() : FreeRoamDrive("activity-shots") {}

  // Car 0 at the harbour (start point 1), settled.
  bool DriveAtTheHarbour(int w, int h) {
    if (!Arrive(w, h, 1)) return false;
    // Longer frames than the game's: the same physics steps, fewer pictures drawn.
    Ok("framelen 0.1");
    Ok("wait 2");
    return FindCar();
  }
  bool Inside(Vec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }
  static bool Red(Color c) { return c.r > 0.4f && c.r > 2.0f * c.g && c.r > 2.0f * c.b; }
  static bool Yellow(Color c) { return c.r > 0.45f && c.g > 0.35f && c.b < 0.6f * c.g; }
  static bool Water(Color c) { return c.b > c.r * 1.4f && c.b > 0.3f; }
  static bool Black(Color c) { return std::max({c.r, c.g, c.b}) < 0.2f; }
  static bool Dark(Color c) { return std::max({c.r, c.g, c.b}) < 0.35f && Spread(c) < 0.1f; }
  static bool Asphalt(Color c) { return Spread(c) < 0.08f && c.r > 0.1f && c.r < 0.5f; }
  static bool Grass(Color c) { return c.g > c.r * 1.2f && c.g > c.b * 1.2f; }
  static bool Green(Color c) { return c.g > c.r * 1.5f && c.g > c.b * 1.3f; }

  const Camera* CameraAt(const std::string& path) {
    Entity* e = world().FindByPath(path);
    EXPECT_NE(e, nullptr) << path;
    return e ? e->GetComponent<Camera>() : nullptr;
  }

};

TEST_F(ActivityShots, TheHelicopterCarriesTheCarOnItsRope) {
  ASSERT_TRUE(DriveAtTheHarbour(1280, 720));
  Ok("click /DriveCanvas/SceneControls/HelicopterButton");
  Ok("wait 3.2");
  ASSERT_EQ(Value("get /HelperHelicopter HelperHelicopter.anim3"), true);
  auto shot = Shot("helicopter_carrying");
  const Camera* cam = CameraAt("/HelperHelicopter/HeliCamera");
  ASSERT_NE(cam, nullptr);
  Entity* heli = world().FindByPath("/HelperHelicopter");
  ASSERT_NE(heli, nullptr);
  // The car hangs in the air under the helicopter.
  const Vec3 carAt = car_->transform().position();
  EXPECT_GT(carAt.y, 15.0f);
  // The helicopter's red cabin and the car under it are in the picture.
  Vec2 cabin = OnScreen(*cam, heli->transform().TransformPoint({0, -0.6f, 0.4f}));
  ASSERT_TRUE(Inside(cabin)) << cabin.x << ", " << cabin.y;
  EXPECT_GT(Share(*shot, cabin, 4, Red), 0.5f) << "the cabin at " << cabin.x << ", " << cabin.y;
  Vec2 car = OnScreen(*cam, car_->transform().TransformPoint({0, 0.7f, 0}));
  ASSERT_TRUE(Inside(car)) << car.x << ", " << car.y;
  EXPECT_GT(car.y, cabin.y + 40) << "under it";
  // The rope between them: a dark line half-way.
  Entity* hook = world().FindByPath("/HelperHelicopter/ConnectorA");
  Entity* end = car_->Find("ConnectorB");
  ASSERT_TRUE(hook && end);
  Vec2 mid = OnScreen(*cam, (hook->transform().position() + end->transform().position()) * 0.5f);
  EXPECT_GT(Share(*shot, mid, 6, Dark), 0.05f) << "the rope at " << mid.x << ", " << mid.y;
  // No HUD during the cut-scene: the gas pedal's green is gone.
  EXPECT_LT(Share(*shot, {static_cast<float>(width_) - 90, static_cast<float>(height_) - 150}, 3, Green),
            0.2f);
}

TEST_F(ActivityShots, TheFerryCrossesTheChannelUnderItsOwnScreen) {
  ASSERT_TRUE(DriveAtTheHarbour(800, 480));
  Ok("set /Piccolo(Clone) rotation [0, 90, 0]");
  Ok("set /Piccolo(Clone) position [236, 2.0, 0]");
  Ok("wait 1");
  Ok("key down W");
  Ok("wait 2");
  Ok("key up W");
  Ok("key down S");
  Ok("wait 1");
  Ok("key up S");
  Ok("wait 1");
  ASSERT_EQ(Value("get /DriveCanvas/SceneControls/FerryQuestion activeSelf"), true);
  Ok("click /DriveCanvas/SceneControls/FerryQuestion/Travel");
  Ok("wait 6");
  auto shot = Shot("ferry_crossing");
  const Camera* cam = CameraAt("/Ferry/ShipCamera");
  ASSERT_NE(cam, nullptr);
  Entity* ship = world().FindByPath("/Ferry");
  ASSERT_NE(ship, nullptr);
  // Out on the water, the car aboard.
  EXPECT_EQ(car_->transform().parent(), &ship->transform());
  // The ship's yellow rails, the water round it, the car on its deck.
  Vec2 rail = OnScreen(*cam, ship->transform().TransformPoint({0, 2.3f, 4.8f}));
  ASSERT_TRUE(Inside(rail));
  EXPECT_GT(Share(*shot, rail, 6, Yellow), 0.15f) << "the rail at " << rail.x << ", " << rail.y;
  Vec2 sea = OnScreen(*cam, ship->transform().TransformPoint({0, 0, -14}));
  EXPECT_GT(Share(*shot, sea, 3, Water), 0.8f) << "the sea at " << sea.x << ", " << sea.y;
  Vec2 car = OnScreen(*cam, car_->transform().TransformPoint({0, 0.7f, 0}));
  ASSERT_TRUE(Inside(car));
  EXPECT_LT(Share(*shot, car, 3, Water), 0.2f);
  // The crossing's screen: black bars over and under the picture.
  EXPECT_GT(Share(*shot, {static_cast<float>(width_) * 0.2f, 8}, 3, Black), 0.9f);
  EXPECT_GT(Share(*shot, {static_cast<float>(width_) * 0.2f, static_cast<float>(height_) - 8}, 3, Black),
            0.9f);
}

TEST_F(ActivityShots, TrafficDrivesTheRoadAheadOfThePlayer) {
  ASSERT_TRUE(DriveAtTheHarbour(1280, 720));
  Ok("wait 8");
  // A traffic car cruising along a lane away from its ends: the player's car goes 14 m
  // behind it in its lane, facing the same way, and looks.
  TrafficCarDriver* ahead = nullptr;
  for (TrafficCarDriver* d : world().FindObjectsOfType<TrafficCarDriver>())
    if (!ahead && d->state == TrafficCarDriver::kCruise && d->path.get() && d->distanceAlong > 40 &&
        d->distanceAlong < d->path->length() - 60)
      ahead = d;
  ASSERT_NE(ahead, nullptr) << "a traffic car cruising along a lane";
  WaypointPath* lane = ahead->path.get();
  const float s = ahead->distanceAlong - 14;
  const Vec3 at = lane->PointAt(s) + Vec3(0, 0.3f, 0);
  const Vec3 dir = lane->DirectionAt(s);
  const float yaw = std::atan2(dir.x, dir.z) * 180.0f / 3.14159265f;
  Ok("set /Piccolo(Clone) rotation [0, " + std::to_string(yaw) + ", 0]");
  Ok("set /Piccolo(Clone) position [" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
     std::to_string(at.z) + "]");
  Ok("wait 0.6");
  auto shot = Shot("traffic_ahead");
  const Camera* cam = Camera::Main(world());
  ASSERT_NE(cam, nullptr);
  // The traffic car is on the road ahead, in its lane, and drawn: its body is neither the
  // asphalt nor the grass around it.
  const Vec3 p = ahead->entity().transform().position();
  EXPECT_LT(lane->Nearest(p).distance, 1.0f);
  Vec2 body = OnScreen(*cam, ahead->entity().transform().TransformPoint({0, 0.6f, 0}));
  ASSERT_TRUE(Inside(body)) << body.x << ", " << body.y;
  EXPECT_LT(Share(*shot, body, 2, [](Color c) { return Asphalt(c) || Grass(c); }), 0.5f)
      << "the traffic car at " << body.x << ", " << body.y;
  // The road beside it is asphalt.
  Vec2 road = OnScreen(*cam, lane->PointAt(ahead->distanceAlong - 5) + Vec3(0, 0.05f, 0));
  EXPECT_GT(Share(*shot, road, 2, Asphalt), 0.5f) << "the road at " << road.x << ", " << road.y;
}

}  // namespace
}  // namespace kc
