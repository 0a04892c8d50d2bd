// The zone grid over zones built in code: one switch per frame, the "less than" range,
// the player search and its retries, a replaced car, and zones that go away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrivingFixture.h"
#include "driving/GridManager.h"
#include "driving/GridRange.h"
#include "platform/vehicle/VehicleController.h"

namespace kc::test {
namespace {

struct ZoneScene {
  World w;
  Entity* grid = nullptr;
  GridManager* manager = nullptr;
  std::vector<Entity*> zones;

  ZoneScene() {
    grid = w.CreateEntity("Grid");
    manager = grid->AddComponent<GridManager>();
  }
  Entity* Zone(const std::string& name, Vec3 at, bool active = true, float range = 150) {
    Entity* z = w.CreateEntity(name, grid);
    z->transform().SetPosition(at);
    z->AddComponent<GridRange>()->activationRange = range;
    z->SetActive(active);
    zones.push_back(z);
    return z;
  }
  Entity* Car(const std::string& name, Vec3 at, bool controller = true) {
    Entity* c = w.CreateEntity(name);
    c->SetTag("Player");
    c->transform().SetPosition(at);
    if (controller) c->AddComponent<VehicleController>()->registerAsPlayerVehicle = false;
    return c;
  }
  // Which zones are active: "101" for zones 0 and 2.
  std::string States() const {
    std::string s;
    for (Entity* z : zones) s += z->activeSelf() ? '1' : '0';
    return s;
  }
  // The zone states after each of n frames.
  std::vector<std::string> Watch(int n) {
    std::vector<std::string> seen;
    for (int i = 0; i < n; ++i) {
      w.Frame(kFrame);
      seen.push_back(States());
    }
    return seen;
  }
};

TEST(GridManager, SwitchesAtMostOneZonePerFrameAndRestsBetweenPasses) {
  ZoneScene s;
  for (int i = 0; i < 3; ++i) s.Zone("Z" + std::to_string(i), {i * 10.0f, 0, 0});
  Entity* car = s.Car("Car", {1000, 0, 0});
  // Far away: the three zones that start active go off on consecutive frames.
  EXPECT_EQ(s.Watch(4), (std::vector<std::string>{"011", "001", "000", "000"}));
  // Driving into range of all three: they come on one a frame at the next pass.
  car->transform().SetPosition({5, 0, 0});
  std::vector<std::string> seen = s.Watch(40);
  auto first = std::find(seen.begin(), seen.end(), "100");
  ASSERT_NE(first, seen.end()) << "the next pass switches zone 0 first";
  ASSERT_LT(first + 2, seen.end());
  EXPECT_EQ(*(first + 1), "110");
  EXPECT_EQ(*(first + 2), "111");
  EXPECT_LE(first - seen.begin(), 25) << "within checkInterval of the last pass";
  EXPECT_EQ(s.manager->allZones.size(), 3u);
}

TEST(GridManager, ZoneAtExactlyItsRangeIsOffAndOnlyDirectChildrenWithARangeCount) {
  ZoneScene s;
  Entity* edge = s.Zone("Edge", {0, 0, 150});
  Entity* inside = s.Zone("Inside", {0, 0, 149.9f}, false);
  Entity* plain = s.w.CreateEntity("NoRange", s.grid);  // not a zone
  Entity* deep = s.w.CreateEntity("Deep", inside);
  deep->AddComponent<GridRange>()->activationRange = 1;  // below a zone: not looked at
  s.Car("Car", {0, 0, 0});
  s.Watch(5);
  EXPECT_FALSE(edge->activeSelf()) << "150 from a 150 range is out";
  EXPECT_TRUE(inside->activeSelf()) << "inactive at start, on as soon as the car is in range";
  EXPECT_TRUE(plain->activeSelf());
  EXPECT_TRUE(deep->activeSelf());
  EXPECT_EQ(s.manager->allZones.size(), 2u);
}

TEST(GridManager, SearchesEverySecondAndFollowsTheFirstTaggedObjectWithAController) {
  ZoneScene s;
  Entity* zone = s.Zone("Z", {0, 0, 0}, false);
  RunFor(s.w, 2.5f);
  EXPECT_EQ(s.w.log().Count("Player not found! Retrying..."), 3) << "at 0, 1 and 2 s";
  EXPECT_FALSE(zone->activeSelf());

  s.Car("Decoy", {0, 0, 0}, false);  // tagged, but no vehicle controller
  Entity* car = s.Car("Second", {3, 0, 0});
  RunFor(s.w, 1.0f);
  EXPECT_EQ(s.manager->player.get(), car);
  EXPECT_TRUE(s.w.log().Contains("Player found: Second"));
  EXPECT_TRUE(zone->activeSelf());
  RunFor(s.w, 3.0f);
  EXPECT_EQ(s.w.log().Count("Player not found! Retrying..."), 3) << "no more searching once found";
  EXPECT_GE(s.manager->passes(), 5);
}

TEST(GridManager, AReplacedCarIsMissedOnTheNextPassAndTheNewOneFound) {
  ZoneScene s;
  Entity* zone = s.Zone("Z", {0, 0, 0});
  Entity* far = s.Zone("Far", {0, 0, 400});
  Entity* first = s.Car("Car(Clone)", {0, 0, 0});
  RunFor(s.w, 0.2f);
  ASSERT_EQ(s.manager->player.get(), first);

  // A fix: the car goes, and 0.1 s later its replacement comes, near the far zone.
  s.w.Destroy(first);
  RunFor(s.w, 0.1f);
  Entity* second = s.Car("Car2(Clone)", {0, 0, 390});
  RunFor(s.w, 1.5f);
  EXPECT_EQ(s.w.log().Count("Player is missing! Restarting search..."), 1);
  EXPECT_EQ(s.manager->player.get(), second);
  EXPECT_TRUE(s.w.log().Contains("Player found: Car2(Clone)"));
  EXPECT_TRUE(far->activeSelf());
  EXPECT_FALSE(zone->activeSelf());

  // A repair: the old car is destroyed and the new one made in the same frame, while a
  // pass runs every frame. The car on its way out is not taken for the new one.
  s.manager->checkInterval = 0;
  RunFor(s.w, 0.6f);
  s.w.Destroy(second);
  Entity* third = s.Car("Car3(Clone)", {0, 0, 0});
  RunFor(s.w, 0.1f);
  EXPECT_EQ(s.manager->player.get(), third);
  EXPECT_EQ(s.w.log().Count("Player found: Car2(Clone)"), 1);
  s.manager->checkInterval = 0.5f;
  second = third;

  // A destroyed zone is passed over; the others still switch.
  s.w.Destroy(far);
  second->transform().SetPosition({0, 0, 0});
  RunFor(s.w, 1.0f);
  EXPECT_TRUE(zone->activeSelf());
  EXPECT_EQ(s.manager->allZones.size(), 2u) << "the list is never pruned";
}

}  // namespace
}  // namespace kc::test
