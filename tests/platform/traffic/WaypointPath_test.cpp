// Waypoint lanes: the lane beside the waypoints on the side of travel (also driven
// backwards and round corners), distances along open and closed lanes, curvature, the
// nearest place (everywhere and near a hint), the speed the corners and the end ahead
// allow, and a lane that follows its waypoints when they move.
#include <gtest/gtest.h>

#include <cmath>

#include "TrafficFixture.h"

namespace kc::test {
namespace {

TEST(WaypointPath, TheLaneRunsBesideTheWaypointsOnTheSideOfTravel) {
  struct Case {
    const char* name;
    bool reverse;
    float offset;
    float wantX;     // of the lane along the line x = 0, z forward
    float wantDirZ;  // direction of travel
  };
  const Case cases[] = {{"forward, right", false, 2, 2, 1},
                        {"forward, left", false, -2, -2, 1},
                        {"backwards, right", true, 2, -2, -1},
                        {"on the line", false, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    WaypointPath* lane = Lane(w, "Road", Straight(100), false, c.offset);
    lane->reverse = c.reverse;
    EXPECT_NEAR(lane->length(), 100, 1e-3f);
    for (float s : {0.0f, 37.0f, 100.0f}) {
      Vec3 p = lane->PointAt(s);
      EXPECT_NEAR(p.x, c.wantX, 1e-4f);
      EXPECT_NEAR(p.z, c.reverse ? 100 - s : s, 1e-3f);
      EXPECT_NEAR(lane->DirectionAt(s).z, c.wantDirZ, 1e-5f);
    }
    // A point on the waypoints' line lies on the other side of the lane.
    WaypointPath::Spot spot = lane->Nearest({0, 0, 50});
    EXPECT_NEAR(spot.lateral, -c.offset, 1e-4f);
    EXPECT_NEAR(spot.distance, std::abs(c.offset), 1e-4f);
  }
}

TEST(WaypointPath, ACornerKeepsTheOffsetOnBothLegs) {
  World w;
  // Right turn: north 50 m, then east 50 m; the lane 3 m to the right is inside the turn.
  WaypointPath* lane = Lane(w, "Corner", {{0, 0, 0}, {0, 0, 50}, {50, 0, 50}}, false, 3);
  const auto& corners = lane->lane();
  ASSERT_EQ(corners.size(), 3u);
  EXPECT_NEAR(corners[1].x, 3, 1e-4f);
  EXPECT_NEAR(corners[1].z, 47, 1e-4f);
  EXPECT_NEAR(lane->length(), 47 + 47, 1e-3f);
  EXPECT_NEAR(lane->Nearest({25, 0, 50}).lateral, -3, 1e-4f);  // on the second leg's line
}

TEST(WaypointPath, DistancesWrapOnAClosedLaneAndStopAtAnOpenOnesEnds) {
  World w;
  WaypointPath* loop = Lane(w, "Loop", {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, true);
  EXPECT_NEAR(loop->length(), 40, 1e-4f);
  EXPECT_NEAR(loop->Wrap(45), 5, 1e-4f);
  EXPECT_NEAR(loop->Wrap(-5), 35, 1e-4f);
  EXPECT_NEAR(glm::length(loop->PointAt(35) - Vec3(5, 0, 0)), 0, 1e-4f);  // on the closing segment
  EXPECT_NEAR(glm::length(loop->PointAt(-5) - loop->PointAt(35)), 0, 1e-4f);

  WaypointPath* open = Lane(w, "Open", Straight(40), false);
  EXPECT_NEAR(open->Wrap(55), 40, 1e-4f);
  EXPECT_NEAR(open->Wrap(-3), 0, 1e-4f);
  // Points from the path's own list when it has no children, in its space.
  Entity* e = w.CreateEntity("Listed");
  e->transform().SetPositionAndRotation({100, 0, 0}, AngleAxis(90, kUp));
  auto* listed = e->AddComponent<WaypointPath>();
  listed->points = {{0, 0, 0}, {0, 0, 30}};
  EXPECT_NEAR(listed->length(), 30, 1e-4f);
  EXPECT_NEAR(glm::length(listed->PointAt(30) - Vec3(130, 0, 0)), 0, 1e-3f);
  // Degenerate lanes answer without crashing.
  auto* empty = w.CreateEntity("Empty")->AddComponent<WaypointPath>();
  EXPECT_EQ(empty->length(), 0);
  EXPECT_EQ(empty->Nearest({1, 2, 3}).segment, -1);
  EXPECT_TRUE(std::isinf(empty->SpeedAhead(0, 100, 3, 3)));
  empty->points = {{0, 0, 0}, {0, 0, 0}};
  empty->Invalidate();
  EXPECT_EQ(empty->length(), 0);
}

TEST(WaypointPath, CurvatureOfACircleAndOfAStraight) {
  World w;
  WaypointPath* ring = Lane(w, "Ring", Circle(40, 48), true);
  for (float s : {0.0f, 30.0f, 111.0f}) EXPECT_NEAR(ring->CurvatureAt(s), 1.0f / 40, 1e-4f);
  // The lane 4 m inside the ring is a tighter circle.
  ring->laneOffset = 4;
  ring->Invalidate();
  EXPECT_NEAR(ring->CurvatureAt(50), 1.0f / 36, 1e-4f);
  WaypointPath* line = Lane(w, "Line", Straight(100), false);
  EXPECT_EQ(line->CurvatureAt(50), 0);
}

TEST(WaypointPath, NearestEverywhereAndNearAHint) {
  World w;
  // A hairpin: two legs 6 m apart; near the second leg, a hint on the first leg finds
  // the first leg (what a car pushed across would see), without the hint the second.
  WaypointPath* pin = Lane(w, "Hairpin", {{0, 0, 0}, {0, 0, 100}, {6, 0, 100}, {6, 0, 0}}, false);
  Vec3 p(5, 0, 50);
  WaypointPath::Spot any = pin->Nearest(p);
  EXPECT_NEAR(any.s, 100 + 6 + 50, 1e-3f);
  EXPECT_NEAR(any.distance, 1, 1e-4f);
  WaypointPath::Spot near = pin->NearestAround(p, 50, 20);
  EXPECT_NEAR(near.s, 50, 1e-3f);
  EXPECT_NEAR(near.distance, 5, 1e-4f);
  EXPECT_NEAR(near.lateral, 5, 1e-4f);  // to the right of travel along +Z
  // Round a closed lane's seam.
  WaypointPath* loop = Lane(w, "Loop", {{0, 0, 0}, {0, 0, 100}, {50, 0, 100}, {50, 0, 0}}, true);
  WaypointPath::Spot seam = loop->NearestAround({20, 0, 0.5f}, 295, 20);
  EXPECT_NEAR(seam.s, 300 - 20, 1e-3f);
}

TEST(WaypointPath, SpeedAheadBrakesForCornersAndForAnOpenEnd) {
  World w;
  const float lat = 3, decel = 3;
  WaypointPath* ring = Lane(w, "Ring", Circle(30, 40), true);
  EXPECT_NEAR(ring->SpeedAhead(10, 50, lat, decel), std::sqrt(lat * 30), 0.05f);

  // 100 m straight into a corner of radius about 20 m, then on.
  WaypointPath* road =
      Lane(w, "Road", {{0, 0, 0}, {0, 0, 100}, {20, 0, 120}, {40, 0, 120}, {200, 0, 120}}, false);
  road->next = ring;  // no stop at its end
  float atCorner = road->SpeedAhead(100, 50, lat, decel);
  float before = road->SpeedAhead(50, 200, lat, decel);
  EXPECT_LT(atCorner, 10);
  EXPECT_NEAR(before * before, atCorner * atCorner + 2 * decel * 50, 2.0f);
  EXPECT_TRUE(std::isinf(road->SpeedAhead(0, 20, lat, decel)));  // nothing within 20 m
  EXPECT_TRUE(std::isinf(road->SpeedAhead(300, 500, lat, decel)));

  WaypointPath* deadEnd = Lane(w, "DeadEnd", Straight(100), false);
  EXPECT_NEAR(deadEnd->SpeedAhead(68, 50, lat, decel), std::sqrt(2 * decel * 32), 1e-3f);
  EXPECT_NEAR(deadEnd->SpeedAhead(100, 50, lat, decel), 0, 1e-4f);
}

TEST(WaypointPath, TheLaneFollowsItsWaypointsWhenTheyMove) {
  World w;
  WaypointPath* lane = Lane(w, "Road", Straight(40), false);
  w.Frame(kStep);
  EXPECT_NEAR(lane->length(), 40, 1e-4f);
  lane->entity().transform().GetChild(2)->SetPosition({30, 0, 40});  // the last one moves
  w.Frame(kStep);
  EXPECT_NEAR(lane->length(), 20 + std::hypot(30.0f, 20.0f), 1e-3f);
  lane->entity().transform().SetPosition({0, 0, 1000});  // the whole road moves
  w.Frame(kStep);
  EXPECT_NEAR(lane->PointAt(0).z, 1000, 1e-3f);
}

}  // namespace
}  // namespace kc::test
