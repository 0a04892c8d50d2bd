// Trigger volumes (enter/stay/exit, both sides, deactivation), collision layers and the
// collision matrix, and the order in which hooks arrive.
#include <algorithm>

#include "PhysicsFixture.h"
#include "support/TempDir.h"

namespace kc::test {
namespace {

Entity* Zone(World& w, const std::string& name, Vec3 pos, Vec3 size) {
  Entity* z = Box(w, name, pos, size);
  z->GetComponent<Collider>()->isTrigger = true;
  return z;
}

// A body gliding along +X at `speed` without gravity.
Entity* Glider(World& w, const std::string& name, Vec3 pos, float speed) {
  Entity* e = Ball(w, name, pos, 0.5f, 1);
  auto* rb = e->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->velocity = Vec3(speed, 0, 0);
  return e;
}

TEST(Triggers, EnterStayExitOnBothSides) {
  World w;
  Entity* zone = Zone(w, "Zone", {0, 0, 0}, {2, 2, 2});
  auto* zoneLog = zone->AddComponent<HookLog>();
  Entity* ball = Glider(w, "Ball", {-3, 0, 0}, 5);  // 0.1 m per step
  auto* ballLog = ball->AddComponent<HookLog>();
  Steps(w, 100);
  // Overlapping while the centre is within 1.5 m of the zone's: 3 m, 30 steps.
  EXPECT_EQ(zoneLog->Count("enter Ball"), 1);
  EXPECT_EQ(zoneLog->Count("exit Ball"), 1);
  int stays = zoneLog->Count("stay Ball");
  EXPECT_GE(stays, 28);
  EXPECT_LE(stays, 31);
  EXPECT_EQ(ballLog->Count("enter Zone"), 1);
  EXPECT_EQ(ballLog->Count("stay Zone"), stays);
  EXPECT_EQ(ballLog->Count("exit Zone"), 1);
  // In order: enter first, stays, exit last.
  EXPECT_EQ(zoneLog->lines.front(), "enter Ball");
  EXPECT_EQ(zoneLog->lines.back(), "exit Ball");
  // A trigger pushes nothing: the ball kept its speed.
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity.x, 5, 1e-4f);
}

TEST(Triggers, DeactivatingOrDisablingInsideReportsExitDestroyingDoesNot) {
  World w;
  Entity* zone = Zone(w, "Zone", {0, 0, 0}, {4, 4, 4});
  auto* zoneLog = zone->AddComponent<HookLog>();
  Entity* ball = Glider(w, "Ball", {0, 0, 0}, 0);
  Steps(w, 5);
  ASSERT_EQ(zoneLog->Count("enter Ball"), 1);
  ASSERT_EQ(zoneLog->Count("stay Ball"), 4);

  ball->SetActive(false);
  Steps(w, 3);
  EXPECT_EQ(zoneLog->Count("exit Ball"), 1);
  EXPECT_EQ(zoneLog->Count("stay Ball"), 4);
  ball->SetActive(true);
  Steps(w, 1);
  EXPECT_EQ(zoneLog->Count("enter Ball"), 2);

  // Only the collider switched off: its own entity's components hear of the exit too.
  auto* ballLog = ball->AddComponent<HookLog>();
  ball->GetComponent<Collider>()->SetEnabled(false);
  Steps(w, 1);
  EXPECT_EQ(zoneLog->Count("exit Ball"), 2);
  EXPECT_EQ(ballLog->Count("exit Zone"), 1);
  ball->GetComponent<Collider>()->SetEnabled(true);
  Steps(w, 1);
  EXPECT_EQ(zoneLog->Count("enter Ball"), 3);

  // The zone itself going inactive: its own components are off, the ball hears the exit.
  zone->SetActive(false);
  Steps(w, 1);
  EXPECT_EQ(ballLog->Count("exit Zone"), 2);
  EXPECT_EQ(zoneLog->Count("exit Ball"), 2);
  zone->SetActive(true);
  Steps(w, 2);

  zoneLog->Clear();
  w.Destroy(ball);  // at the end of this frame, after its physics step
  Steps(w, 3);
  EXPECT_EQ(zoneLog->Count("exit Ball"), 0);
  EXPECT_EQ(zoneLog->lines, std::vector<std::string>{"stay Ball"});
}

TEST(Triggers, SleepingBodyInsideKeepsReportingStay) {
  World w;
  Ground(w);
  Entity* zone = Zone(w, "Zone", {0, 1, 0}, {4, 2, 4});
  auto* zoneLog = zone->AddComponent<HookLog>();
  Entity* crate = Box(w, "Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
  Steps(w, 300);
  ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
  zoneLog->Clear();
  Steps(w, 10);
  EXPECT_EQ(zoneLog->Count("stay Crate"), 10);
}

TEST(Triggers, EachColliderOfABodyReportsSeparately) {
  World w;
  Entity* zone = Zone(w, "Zone", {0, 0, 0}, {6, 6, 6});
  auto* zoneLog = zone->AddComponent<HookLog>();
  Entity* car = Glider(w, "Car", {-10, 0, 0}, 10);
  auto* carLog = car->AddComponent<HookLog>();
  Entity* bumper = Box(w, "Bumper", {-9, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, car);
  auto* bumperLog = bumper->AddComponent<HookLog>();
  Entity* sensor = Box(w, "Sensor", {-11, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, car);
  sensor->GetComponent<Collider>()->isTrigger = true;
  Steps(w, 60);  // the car's ball reaches the zone at step 33, the sensor at 39
  // Three colliders of the car entered: the car's ball, the bumper and the sensor (a
  // trigger meeting a trigger counts too).
  EXPECT_EQ(zoneLog->Count("enter Car"), 1);
  EXPECT_EQ(zoneLog->Count("enter Bumper"), 1);
  EXPECT_EQ(zoneLog->Count("enter Sensor"), 1);
  // The body's entity hears about each of its colliders; the bumper's only about itself.
  EXPECT_EQ(carLog->Count("enter Zone"), 3);
  EXPECT_EQ(bumperLog->Count("enter Zone"), 1);
  // A body's own trigger never reports its own colliders.
  EXPECT_EQ(carLog->Count("enter Sensor"), 0);
  EXPECT_EQ(bumperLog->Count("enter Sensor"), 0);
}

TEST(Triggers, StaticTriggersIgnoreStaticColliders) {
  World w;
  Entity* zone = Zone(w, "Zone", {0, 0, 0}, {4, 4, 4});
  auto* zoneLog = zone->AddComponent<HookLog>();
  Box(w, "Wall", {0, 0, 0}, {1, 1, 1});
  Entity* other = Zone(w, "Other", {1, 0, 0}, {2, 2, 2});
  (void)other;
  Steps(w, 5);
  EXPECT_TRUE(zoneLog->lines.empty());
  // A kinematic body is seen.
  Entity* lift = Box(w, "Lift", {0, 0, 0}, {1, 1, 1}, 1);
  lift->GetComponent<Rigidbody>()->isKinematic = true;
  Steps(w, 2);
  EXPECT_EQ(zoneLog->Count("enter Lift"), 1);
}

TEST(Triggers, HooksComeInAStableOrder) {
  auto run = [] {
    World w;
    std::vector<HookLog*> logs;
    for (int i = 0; i < 4; ++i) {
      Entity* z = Zone(w, "Z" + std::to_string(i), {0, 0, 0}, {3, 3, 3});
      logs.push_back(z->AddComponent<HookLog>());
    }
    for (int i = 0; i < 3; ++i) Glider(w, "B" + std::to_string(i), {-0.5f + 0.5f * i, 0, 0}, 0);
    Steps(w, 2);
    std::vector<std::string> all;
    for (size_t i = 0; i < logs.size(); ++i)
      for (auto& l : logs[i]->lines) all.push_back(std::to_string(i) + " " + l);
    return all;
  };
  auto first = run();
  EXPECT_EQ(first.size(), 4u * 3 * 2);
  EXPECT_EQ(first, run());
  // Within one trigger, the others come in the order they were made.
  EXPECT_EQ(first[0], "0 enter B0");
  EXPECT_EQ(first[1], "0 enter B1");
  EXPECT_EQ(first[2], "0 enter B2");
}

TEST(Layers, ProjectSettingsKeepCarPartsOffCars) {
  World w;
  int car = w.settings().LayerFromName("Car");
  int parts = w.settings().LayerFromName("CarParts");
  ASSERT_EQ(car, 11);
  ASSERT_EQ(parts, 20);
  auto& physics = w.System<PhysicsWorld>();
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(20, 11));
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(11, 20));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(20, 0));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(11, 11));
}

TEST(Layers, MatrixAndLayersChangeAtRunTime) {
  World w;
  auto& physics = w.System<PhysicsWorld>();
  Ground(w, 11);
  Entity* part = Box(w, "Part", {0, 1, 0}, {1, 1, 1}, 1);
  part->SetLayer(20);
  Entity* body = Box(w, "Body", {5, 1, 0}, {1, 1, 1}, 1);
  body->SetLayer(11);
  Steps(w, 30);
  // 20 does not touch 11: the part falls through the car-layer ground; the other rests.
  EXPECT_LT(part->transform().position().y, -0.5f);
  EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f);

  // Matrix changed at run time: the part is caught again.
  physics.IgnoreLayerCollision(20, 11, false);
  part->GetComponent<Rigidbody>()->Teleport({0, 1, 0}, Quat(1, 0, 0, 0));
  Steps(w, 40);
  EXPECT_NEAR(part->transform().position().y, 0.5f, 0.03f);

  // Moving an entity to another layer at run time: the resting body drops through.
  physics.IgnoreLayerCollision(20, 11, true);
  body->SetLayer(20);
  Steps(w, 30);
  EXPECT_LT(body->transform().position().y, -0.5f);
  EXPECT_LT(part->transform().position().y, -0.5f);
}

TEST(Layers, EachChildColliderKeepsItsOwnLayer) {
  World w;
  Ground(w, 11);
  // A body whose low part is on layer 20 and whose high part is on layer 11: it rests on
  // the high part, the low one sinking into the ground.
  Entity* car = w.CreateEntity("Car");
  car->transform().SetPosition({0, 3, 0});
  car->AddComponent<Rigidbody>()->mass = 10;
  car->GetComponent<Rigidbody>()->freezeRotation = true;
  Entity* high = Box(w, "High", {0, 3, 0}, {2, 0.5f, 2}, 0, car);
  high->SetLayer(11);
  Entity* low = Box(w, "Low", {0, 2.25f, 0}, {0.5f, 1, 0.5f}, 0, car);
  low->SetLayer(20);
  Steps(w, 100);
  EXPECT_NEAR(high->transform().position().y, 0.25f, 0.03f);
  EXPECT_NEAR(low->transform().position().y, -0.5f, 0.03f);
  // A trigger on layer 11 sees only the high part.
  Entity* zone = Zone(w, "Zone", {0, 0, 0}, {4, 4, 4});
  zone->SetLayer(11);
  auto* log = zone->AddComponent<HookLog>();
  Steps(w, 2);
  EXPECT_EQ(log->Count("enter High"), 1);
  EXPECT_EQ(log->Count("enter Low"), 0);
}

TEST(Layers, TriggersObeyTheMatrix) {
  World w;
  auto& physics = w.System<PhysicsWorld>();
  physics.IgnoreLayerCollision(9, 10);
  Entity* zone = Zone(w, "Zone", {0, 0, 0}, {4, 4, 4});
  zone->SetLayer(9);
  auto* log = zone->AddComponent<HookLog>();
  Entity* ball = Glider(w, "Ball", {0, 0, 0}, 0);
  ball->SetLayer(10);
  Steps(w, 3);
  EXPECT_TRUE(log->lines.empty());
  physics.IgnoreLayerCollision(9, 10, false);
  Steps(w, 1);
  EXPECT_EQ(log->Count("enter Ball"), 1);
  physics.IgnoreLayerCollision(9, 10, true);
  Steps(w, 1);
  EXPECT_EQ(log->Count("exit Ball"), 1);
}

// settings/physics.json read from a project of its own.
class PhysicsSettingsFile : public ::testing::Test {
 protected:
  void Write(const std::string& text) {
    dir_.Write("settings/physics.json", text);
    dir_.Write("settings/project.json", R"({"layers": {"11": "Car", "20": "CarParts"}})");
  }
  World::Options Options() {
    World::Options o;
    o.assetRoot = dir_.root();
    return o;
  }
  AssetDir dir_{"physics-settings"};
};

TEST_F(PhysicsSettingsFile, GravityAndIgnoredPairsByNumberOrName) {
  Write(R"({"gravity": [0, -3, 0], "ignore": [["CarParts", "Car"], [3, 4]]})");
  World w(Options());
  auto& physics = w.System<PhysicsWorld>();
  EXPECT_EQ(physics.gravity(), Vec3(0, -3, 0));
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(11, 20));
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(4, 3));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(3, 3));
}

TEST_F(PhysicsSettingsFile, BadEntriesAreLoggedAndSkipped) {
  Write(R"({"gravity": "down", "ignore": [["Nowhere", "Car"], [3, 4], [1]]})");
  World w(Options());
  auto& physics = w.System<PhysicsWorld>();
  EXPECT_EQ(physics.gravity(), Vec3(0, -9.81f, 0));
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(3, 4));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(11, 0));
  int errors = 0;
  for (const auto& l : w.log().Lines()) errors += l.text.rfind("settings/physics.json", 0) == 0;
  EXPECT_EQ(errors, 3);
}

TEST_F(PhysicsSettingsFile, BrokenJsonLeavesTheDefaults) {
  Write("{ not json");
  World w(Options());
  EXPECT_EQ(w.System<PhysicsWorld>().gravity(), Vec3(0, -9.81f, 0));
  EXPECT_TRUE(w.log().Lines().size() >= 1);
}

}  // namespace
}  // namespace kc::test
