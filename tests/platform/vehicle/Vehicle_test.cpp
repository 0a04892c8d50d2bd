// The drivable car on flat ground: acceleration, braking into reverse, steering,
// repeatability, the engine's heat and fuel, flames, the player's vehicle, the chase
// camera, dashboard, info label and the drive console command.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerLogger.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDashboard.h"
#include "platform/vehicle/VehicleInfoLabel.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"

namespace kc::test {
namespace {

void Steps(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Frame(0.02f);
}

// Boxes much wider than this lose precision in Bullet's ray tests: a bigger flat ground
// should be a mesh or a terrain.
Entity* Flat(World& w) {
  Entity* g = w.CreateEntity("Ground");
  g->transform().SetPosition({0, -0.5f, 0});
  g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
  return g;
}

// A 1200 kg car, rear-wheel drive, origin on the ground between its wheels.
VehicleController* Car(World& w, const std::string& name, Vec3 pos, Quat rot = Quat(1, 0, 0, 0)) {
  Entity* car = w.CreateEntity(name);
  car->transform().SetPositionAndRotation(pos, rot);
  car->SetTag("Player");
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1200;
  rb->automaticCenterOfMass = false;
  rb->centerOfMass = Vec3(0, 0.45f, 0);
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {1.8f, 0.7f, 4.2f};
  box->center = {0, 0.75f, 0};
  auto* vc = car->AddComponent<VehicleController>();
  const struct {
    const char* name;
    Vec3 at;
    bool front;
  } spots[] = {{"FL", {-0.8f, 0.34f, 1.35f}, true},
               {"FR", {0.8f, 0.34f, 1.35f}, true},
               {"RL", {-0.8f, 0.34f, -1.35f}, false},
               {"RR", {0.8f, 0.34f, -1.35f}, false}};
  for (const auto& s : spots) {
    Entity* wh = w.CreateEntity(s.name, car);
    wh->transform().SetLocalPosition(s.at);
    VehicleWheel wheel;
    wheel.wheel = wh;
    wheel.front = s.front;
    wheel.steer = s.front;
    wheel.power = !s.front;
    wheel.handbrake = !s.front;
    vc->wheels.push_back(wheel);
  }
  return vc;
}

float Yaw(const Entity& e) {
  Vec3 f = e.transform().forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST(Vehicle, SettlesOnItsWheelsWhereTheyWerePlaced) {
  World w;
  Flat(w);
  VehicleController* vc = Car(w, "Car", {0, 0.05f, 0});
  Steps(w, 100);
  Entity& car = vc->entity();
  EXPECT_TRUE(vc->onGround);
  EXPECT_EQ(vc->wheelCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(vc->WheelOnGround(i));
  // The rest height is where the template put the wheels: origin on the ground.
  EXPECT_NEAR(car.transform().position().y, 0, 0.03f);
  EXPECT_NEAR(vc->speed, 0, 0.1f);
  Entity* fl = car.transform().Find("FL") ? &car.transform().Find("FL")->entity() : nullptr;
  ASSERT_NE(fl, nullptr);
  EXPECT_NEAR(fl->transform().position().y, 0.34f, 0.02f);
  EXPECT_EQ(vc->engineRunning, true);
  EXPECT_NEAR(vc->fuelTank, 65, 0.01f);  // idling burns a little
}

// A car whose mass code sets outside the sane range is not flung away (mass 0 once sent it
// 10^23 m in 100 frames): too light a body gets no wheels and rests on its box, a heavy
// one drives with the mass the physics gives it, for which its suspension is built.
TEST(Vehicle, AMassOutsideTheSaneRangeStillRestsOnItsWheels) {
  for (float mass : {0.0f, -50.0f, 1e38f}) {
    SCOPED_TRACE(mass);
    World w;
    Flat(w);
    VehicleController* vc = Car(w, "Car", {0, 0.05f, 0});
    vc->entity().GetComponent<Rigidbody>()->mass = mass;
    Steps(w, 100);
    vc->OverrideInput(1, 0, 0, 0, 50);
    Steps(w, 50);
    const Vec3 p = vc->entity().transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(std::abs(p.y), 1.0f);
    EXPECT_LT(glm::length(p), 100.0f);
  }
}

TEST(Vehicle, AcceleratesToAPlausibleSpeedInFiveSeconds) {
  World w;
  Flat(w);
  VehicleController* vc = Car(w, "Car", {0, 0, 0});
  Steps(w, 50);
  vc->OverrideInput(1, 0, 0, 0, 0);
  float last = 0;
  int gearsSeen = 1;
  for (int i = 0; i < 250; ++i) {
    w.Frame(0.02f);
    gearsSeen = std::max(gearsSeen, vc->gear);
    if (i % 50 == 49) {
      EXPECT_GT(vc->speed, last) << "still gaining at step " << i;
      last = vc->speed;
    }
  }
  EXPECT_GT(vc->speed, 60);
  EXPECT_LT(vc->speed, 160);
  EXPECT_NEAR(vc->speed, glm::length(vc->entity().GetComponent<Rigidbody>()->velocity) * 3.6f, 1.0f);
  EXPECT_NEAR(vc->forwardSpeed(), vc->speed, 1.0f);
  EXPECT_EQ(vc->direction, 1);
  EXPECT_GE(gearsSeen, 2);
  EXPECT_FLOAT_EQ(vc->throttleInput, 1);
  EXPECT_FLOAT_EQ(vc->brakeInput, 0);
  EXPECT_GT(vc->engineRPM, vc->minRPM);
  // Straight ahead: it went along +Z and stayed level.
  Vec3 p = vc->entity().transform().position();
  EXPECT_GT(p.z, 40);
  EXPECT_NEAR(p.x, 0, 0.5f);
  EXPECT_NEAR(std::abs(Yaw(vc->entity())), 0, 1.0f);
  // The wheel meshes roll: per frame a wheel turns about its axle by distance / radius.
  Entity* rr = &vc->entity().transform().Find("RR")->entity();
  auto spin = [&] {
    Vec3 local = glm::inverse(vc->entity().transform().rotation()) * rr->transform().up();
    return std::atan2(local.z, local.y);  // about the car's X axis
  };
  float before = spin();
  w.Frame(0.02f);
  float turned = std::remainder(spin() - before, 2 * 3.14159265f);
  float expected = vc->speed / 3.6f * 0.02f / 0.34f;
  EXPECT_NEAR(turned, expected, 0.15f * expected);
  EXPECT_NEAR(glm::length(rr->transform().position() -
                          vc->entity().transform().TransformPoint({0.8f, 0.34f, -1.35f})),
              0, 0.1f);
}

TEST(Vehicle, BrakesToAStopThenReversesOnTheSameKey) {
  World w;
  Flat(w);
  VehicleController* vc = Car(w, "Car", {0, 0, 0});
  auto& manager = w.System<VehicleSceneManager>();
  VehicleDriverInput keys;
  manager.SetInputProvider([&] { return keys; });
  Steps(w, 20);
  ASSERT_TRUE(vc->canControl);
  keys.vertical = 1;
  Steps(w, 200);
  float fast = vc->speed;
  ASSERT_GT(fast, 50);
  float startZ = vc->entity().transform().position().z;
  keys.vertical = -1;  // S: brake first
  int stoppedAt = -1;
  for (int i = 0; i < 400 && stoppedAt < 0; ++i) {
    w.Frame(0.02f);
    if (vc->direction == 1) {
      EXPECT_FLOAT_EQ(vc->brakeInput, 1);
      EXPECT_FLOAT_EQ(vc->throttleInput, 0);
    }
    if (vc->direction == -1) stoppedAt = i;
  }
  ASSERT_GE(stoppedAt, 0);
  // From ~100 km/h: stopped in under 5 s and 80 m.
  EXPECT_LT(stoppedAt, 250);
  EXPECT_LT(vc->entity().transform().position().z - startZ, 80);
  // Still holding S: now it reverses, no faster than the reverse limit.
  Steps(w, 400);
  EXPECT_EQ(vc->direction, -1);
  EXPECT_EQ(vc->gear, -1);
  EXPECT_LT(vc->forwardSpeed(), -20);
  EXPECT_GT(vc->forwardSpeed(), -vc->maxReverseSpeed - 3);
  // W while rolling backwards brakes, then drives forward again.
  keys.vertical = 1;
  Steps(w, 5);
  EXPECT_GT(vc->brakeInput, 0.9f);
  Steps(w, 300);
  EXPECT_EQ(vc->direction, 1);
  EXPECT_GT(vc->forwardSpeed(), 20);
  // The handbrake stops the car too.
  keys = VehicleDriverInput{0, 0, true};
  Steps(w, 300);
  EXPECT_NEAR(vc->speed, 0, 1.0f);
  EXPECT_FLOAT_EQ(vc->handbrakeInput, 1);
}

TEST(Vehicle, TurnsTheWayItIsSteered) {
  World w;
  Flat(w);
  VehicleController* right = Car(w, "Right", {0, 0, 0});
  VehicleController* left = Car(w, "Left", {50, 0, 0});
  VehicleController* straight = Car(w, "Straight", {100, 0, 0});
  Steps(w, 20);
  right->OverrideInput(0.4f, 0, 1, 0, 0);
  left->OverrideInput(0.4f, 0, -1, 0, 0);
  straight->OverrideInput(0.4f, 0, 0, 0, 0);
  Steps(w, 200);
  // Turning right swings +Z towards +X: the heading grows.
  EXPECT_GT(Yaw(right->entity()), 45);
  EXPECT_LT(Yaw(left->entity()), -45);
  EXPECT_NEAR(Yaw(straight->entity()), 0, 1);
  EXPECT_GT(right->entity().transform().position().x, 3);
  EXPECT_LT(left->entity().transform().position().x, 47);
  EXPECT_FLOAT_EQ(right->steerInput, 1);
  // The front wheel meshes are turned with the steering, the rear ones are not (read
  // from the axle, which spinning leaves alone).
  auto wheelYaw = [](VehicleController* vc, const char* name) {
    Entity* wh = &vc->entity().transform().Find(name)->entity();
    Vec3 axle = glm::inverse(vc->entity().transform().rotation()) * wh->transform().right();
    return glm::degrees(std::atan2(-axle.z, axle.x));
  };
  EXPECT_GT(wheelYaw(right, "FL"), 5);
  EXPECT_LT(wheelYaw(left, "FR"), -5);
  EXPECT_NEAR(wheelYaw(right, "RL"), 0, 0.01f);
  EXPECT_NEAR(wheelYaw(straight, "FL"), 0, 0.01f);
}

std::vector<uint32_t> Drive(int behaviour) {
  World w;
  w.System<VehicleSettings>().SetBehaviour(behaviour);
  Flat(w);
  VehicleController* vc = Car(w, "Car", {0, 0, 0}, glm::angleAxis(0.3f, Vec3(0, 1, 0)));
  // Some crates in the way.
  for (int i = 0; i < 5; ++i) {
    Entity* c = w.CreateEntity("Crate");
    c->transform().SetPosition({3.0f + i, 0.5f, 20.0f + 3 * i});
    c->AddComponent<BoxCollider>();
    c->AddComponent<Rigidbody>()->mass = 30;
  }
  const struct {
    int frames;
    float throttle, brake, steer, handbrake;
  } script[] = {{60, 1, 0, 0, 0},
                {80, 1, 0, 0.6f, 0},
                {40, 0, 0.5f, -1, 0},
                {60, 1, 0, -0.3f, 1},
                {100, -1, 0, 0.2f, 0}};
  for (const auto& s : script) {
    vc->OverrideInput(s.throttle, s.brake, s.steer, s.handbrake, 0);
    Steps(w, s.frames);
  }
  std::vector<uint32_t> bits;
  Vec3 p = vc->entity().transform().position();
  Quat q = vc->entity().transform().rotation();
  for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z, vc->speed, vc->engineHeat, vc->fuelTank}) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    bits.push_back(u);
  }
  return bits;
}

TEST(Vehicle, TheSameDriveTwiceGivesTheSamePoseBitForBit) {
  for (int behaviour = 0; behaviour < 3; ++behaviour) {
    auto a = Drive(behaviour);
    auto b = Drive(behaviour);
    EXPECT_EQ(a, b) << "behaviour " << behaviour;
  }
  // And the behaviours do differ.
  EXPECT_NE(Drive(0), Drive(2));
}

TEST(Vehicle, BehaviourPresetsChangeGrip) {
  World w;
  auto& settings = w.System<VehicleSettings>();
  EXPECT_EQ(settings.behaviourIndex(), 0);
  EXPECT_EQ(settings.behaviour().name, "Simulator");
  EXPECT_FALSE(settings.SetBehaviour(3));
  EXPECT_FALSE(settings.SetBehaviour(-1));
  EXPECT_EQ(settings.behaviourIndex(), 0);
  ASSERT_TRUE(settings.SetBehaviour(2));
  EXPECT_EQ(settings.behaviour().name, "Drift");
  EXPECT_LT(settings.behaviour().rearGrip, settings.preset(0).rearGrip);
  EXPECT_GT(settings.preset(1).frontGrip, settings.preset(0).frontGrip);
  // The touch-control type is kept, in range only.
  EXPECT_TRUE(settings.SetTouchControlType(3));
  EXPECT_FALSE(settings.SetTouchControlType(4));
  EXPECT_EQ(settings.touchControlType(), 3);
}

TEST(Vehicle, EngineKillStartFuelAndHeat) {
  World w;
  Flat(w);
  VehicleController* vc = Car(w, "Car", {0, 0, 0});
  Steps(w, 20);
  vc->KillEngine();
  float fuel = vc->fuelTank;
  vc->OverrideInput(1, 0, 0, 0, 0);
  Steps(w, 100);
  EXPECT_FALSE(vc->engineRunning);  // throttle does not start it
  EXPECT_NEAR(vc->speed, 0, 0.5f);
  EXPECT_FLOAT_EQ(vc->engineRPM, 0);
  EXPECT_FLOAT_EQ(vc->fuelTank, fuel);  // nothing burnt
  vc->StartEngine();
  Steps(w, 100);
  EXPECT_TRUE(vc->engineRunning);
  EXPECT_GT(vc->speed, 20);
  EXPECT_LT(vc->fuelTank, fuel);

  // Hard driving for two minutes overheats it; idling a minute cools it below 90.
  float heatAtStart = vc->engineHeat;
  Steps(w, 50 * 120);
  EXPECT_GT(vc->engineHeat, 110);
  EXPECT_GT(vc->engineHeat, heatAtStart);
  vc->OverrideInput(0, 1, 0, 0, 0);
  Steps(w, 50 * 60);
  EXPECT_LT(vc->engineHeat, 90);
  EXPECT_GT(vc->engineHeat, vc->idleHeat - 1);

  // An empty tank stalls the engine, and it will not start again.
  vc->fuelTank = 0.001f;
  vc->OverrideInput(1, 0, 0, 0, 0);
  Steps(w, 10);
  EXPECT_FALSE(vc->engineRunning);
  EXPECT_FLOAT_EQ(vc->fuelTank, 0);
  vc->StartEngine();
  EXPECT_FALSE(vc->engineRunning);
}

TEST(Vehicle, ExhaustFlamesShowWithTheSwitchAndHighThrottle) {
  World w;
  Flat(w);
  VehicleController* vc = Car(w, "Car", {0, 0, 0});
  Entity* flame = w.CreateEntity("Flame", &vc->entity());
  vc->exhaustFlames.push_back(flame);
  Steps(w, 5);
  EXPECT_FALSE(flame->activeSelf());
  vc->OverrideInput(1, 0, 0, 0, 0);
  Steps(w, 5);
  EXPECT_FALSE(vc->flameOn);  // switch off
  w.CallOperation(*vc, "SetExhaustFlame", Value(true));
  Steps(w, 2);
  EXPECT_TRUE(vc->flameOn);
  EXPECT_TRUE(flame->activeSelf());
  vc->OverrideInput(0.5f, 0, 0, 0, 0);
  Steps(w, 2);
  EXPECT_FALSE(vc->flameOn);
  EXPECT_FALSE(flame->activeSelf());
}

TEST(Vehicle, ThePlayerVehicleHasControlAndTheCameraFollowsIt) {
  World w;
  Flat(w);
  auto& manager = w.System<VehicleSceneManager>();
  Entity* camEntity = w.CreateEntity("MainCamera");
  camEntity->SetTag("MainCamera");
  auto* cam = camEntity->AddComponent<ChaseCamera>();
  EXPECT_EQ(manager.activePlayerCamera(), cam);
  VehicleController* first = Car(w, "First", {0, 0, 0});
  Steps(w, 2);
  EXPECT_EQ(manager.activePlayerVehicle(), first);
  EXPECT_TRUE(first->canControl);
  EXPECT_EQ(cam->target.get(), &first->entity());
  // Following: behind the car, at its third-person height, looking at it.
  cam->SetHeight(3);
  Steps(w, 100);
  Vec3 cp = camEntity->transform().position();
  Vec3 car = first->entity().transform().position();
  EXPECT_NEAR(cp.y - car.y, 3, 0.05f);
  EXPECT_NEAR(cp.z, car.z - cam->distance, 0.1f);
  Vec3 look = glm::normalize(car + Vec3(0, cam->lookAtHeight, 0) - cp);
  EXPECT_GT(glm::dot(camEntity->transform().forward(), look), 0.999f);

  // The car turns: the camera swings round behind it smoothly, not at once.
  first->entity().GetComponent<Rigidbody>()->Teleport(car,
                                                      glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  Steps(w, 2);
  Vec3 behind = camEntity->transform().position() - first->entity().transform().position();
  EXPECT_LT(behind.x, -0.1f);  // moving round
  EXPECT_LT(behind.z, -1.0f);  // but not there yet
  Steps(w, 200);
  behind = camEntity->transform().position() - first->entity().transform().position();
  EXPECT_NEAR(behind.x, -cam->distance, 0.2f);

  // A second car registered as the player's: it takes control, the camera follows it.
  VehicleController* second = Car(w, "Second", {20, 0, 0});
  second->registerAsPlayerVehicle = false;
  Steps(w, 2);
  EXPECT_EQ(manager.activePlayerVehicle(), first);
  manager.RegisterPlayerVehicle(second, true);
  EXPECT_FALSE(first->canControl);
  EXPECT_TRUE(second->canControl);
  EXPECT_EQ(cam->target.get(), &second->entity());
  Steps(w, 1);
  EXPECT_NEAR(camEntity->transform().position().x, 20, 0.5f);  // taken up at once
  manager.SetControl(second, false);
  EXPECT_FALSE(second->canControl);

  // Destroying the player's car leaves no dangling vehicle.
  w.Destroy(&second->entity());
  Steps(w, 1);
  EXPECT_EQ(manager.activePlayerVehicle(), nullptr);
}

TEST(Vehicle, InputReachesOnlyTheControlledVehicle) {
  World w;
  Flat(w);
  auto& manager = w.System<VehicleSceneManager>();
  manager.SetInputProvider([] { return VehicleDriverInput{1, 0, false}; });
  VehicleController* mine = Car(w, "Mine", {0, 0, 0});
  VehicleController* other = Car(w, "Other", {10, 0, 0});
  other->registerAsPlayerVehicle = false;
  Steps(w, 100);
  EXPECT_GT(mine->speed, 10);
  EXPECT_NEAR(other->speed, 0, 0.5f);
  // Touch buttons add their own axes.
  other->SetDriverInput({1, 0, false});
  manager.SetControl(other, true);
  Steps(w, 100);
  EXPECT_GT(other->speed, 10);
}

TEST(Vehicle, DashboardShowsTheChosenUnits) {
  World w;
  Flat(w);
  auto& settings = w.System<VehicleSettings>();
  Entity* hud = w.CreateEntity("Dashboard");
  auto* dash = hud->AddComponent<VehicleDashboard>();
  Steps(w, 1);
  EXPECT_EQ(dash->speedText, "0");
  VehicleController* vc = Car(w, "Car", {0, 0, 0});
  vc->OverrideInput(1, 0, 0, 0, 0);
  Steps(w, 150);
  EXPECT_EQ(dash->unitText, "km/h");
  EXPECT_EQ(dash->speedText, std::to_string(static_cast<int>(std::lround(vc->speed))));
  EXPECT_GT(dash->rpmFraction, 0.1f);
  EXPECT_EQ(dash->gearText, std::to_string(vc->gear));
  EXPECT_NEAR(dash->fuelFraction, vc->fuelTank / 65, 1e-6f);
  EXPECT_FALSE(settings.SetSpeedUnits(2));
  ASSERT_TRUE(settings.SetSpeedUnits(1));
  Steps(w, 1);
  EXPECT_EQ(dash->unitText, "mph");
  EXPECT_NEAR(dash->displaySpeed, vc->speed * 0.621371f, 0.01f);
  // The controller's own value stays in km/h.
  EXPECT_GT(vc->speed, dash->displaySpeed);
  vc->OverrideInput(-1, 0, 0, 0, 0);
  Steps(w, 400);
  EXPECT_EQ(dash->gearText, "R");
}

TEST(Vehicle, InfoLabelShowsAMessageForAWhile) {
  World w;
  auto& manager = w.System<VehicleSceneManager>();
  manager.ShowInfo("nobody listens");  // no label yet: nothing happens
  auto* label = w.CreateEntity("InfoLabel")->AddComponent<VehicleInfoLabel>();
  manager.ShowInfo("Entering to lobby");
  EXPECT_TRUE(label->visible);
  EXPECT_EQ(label->text, "Entering to lobby");
  Steps(w, 100);  // 2 s
  EXPECT_TRUE(label->visible);
  Steps(w, 30);
  EXPECT_FALSE(label->visible);
  // By name, as a button or a delayed call would; a paused game still counts real time.
  w.time().timeScale = 0;
  ASSERT_TRUE(w.CallOperation(*label, "Show", Value(std::string("Creating / Joining Random Room"))));
  EXPECT_TRUE(label->visible);
  Steps(w, 130);
  EXPECT_FALSE(label->visible);
}

TEST(Vehicle, ItsBodyGoingAndComingBackRebuildsTheVehicle) {
  World w;
  Flat(w);
  VehicleController* vc = Car(w, "Car", {0, 0, 0});
  auto* rb = vc->entity().GetComponent<Rigidbody>();
  Steps(w, 20);
  ASSERT_EQ(vc->wheelCount(), 4);
  rb->SetEnabled(false);  // the vehicle must not be stepped on a body that is gone
  Steps(w, 5);
  EXPECT_EQ(vc->wheelCount(), 0);
  rb->SetEnabled(true);
  vc->OverrideInput(1, 0, 0, 0, 0);
  Steps(w, 100);
  EXPECT_EQ(vc->wheelCount(), 4);
  EXPECT_GT(vc->speed, 20);

  // Frozen in the air (kinematic, as a towing helicopter holds it), then let go.
  rb->isKinematic = true;
  vc->entity().transform().SetPosition({0, 5, 0});
  Steps(w, 50);
  EXPECT_NEAR(vc->entity().transform().position().y, 5, 1e-5f);
  rb->isKinematic = false;
  Steps(w, 150);
  Vec3 p = vc->entity().transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_NEAR(p.y, 0, 0.05f);
  EXPECT_TRUE(vc->onGround);
}

TEST(Vehicle, WheelsIgnoreTriggersAndTheCarHearsThem) {
  World w;
  Flat(w);
  Entity* zone = w.CreateEntity("Zone");
  auto* box = zone->AddComponent<BoxCollider>();
  box->size = {10, 10, 10};
  box->isTrigger = true;
  zone->AddComponent<TriggerLogger>();
  VehicleController* vc = Car(w, "Car", {0, 0, 0});
  Steps(w, 50);
  EXPECT_TRUE(vc->onGround);
  EXPECT_NEAR(vc->entity().transform().position().y, 0, 0.03f);
  EXPECT_EQ(w.log().Count("Zone: enter /Car"), 1u);
}

TEST(Vehicle, ConsoleDrivesAndReadsTheCar) {
  World w;
  Flat(w);
  Car(w, "Car", {0, 0, 0});
  Console c(w);
  auto ok = [&](const std::string& line) {
    std::string out = c.Execute(line);
    EXPECT_EQ(out.rfind("{\"ok\":true", 0), 0u) << line << " -> " << out;
    return Json::parse(out);
  };
  ok("frames 30");
  ok("drive /Car 1 0 0 0 120");
  ok("frames 120");
  Json speed = ok("get /Car VehicleController.speed");
  EXPECT_GT(speed["value"].get<float>(), 30);
  ok("frames 60");  // the override ran out: coasting
  Json after = ok("get /Car VehicleController.throttleInput");
  EXPECT_EQ(after["value"].get<float>(), 0);
  Json v = ok("get /Car Rigidbody.velocity");
  EXPECT_GT(v["value"][2].get<float>(), 5);
  Json pos = ok("get /Car position");
  EXPECT_GT(pos["value"][2].get<float>(), 10);
  ok("call /Car VehicleController.KillEngine");
  EXPECT_EQ(ok("get /Car VehicleController.engineRunning")["value"], false);
  Json s = ok("vehicles units 1");
  EXPECT_EQ(s["value"]["units"], 1);
  EXPECT_EQ(s["value"]["player"], "/Car");
  for (const char* bad : {"drive /Car 2 0 0", "drive /Car x 0 0", "drive /Nowhere 1 0 0", "vehicles units 7",
                          "vehicles colour 1", "physics ignore 40 1 on"}) {
    std::string out = c.Execute(bad);
    EXPECT_EQ(out.rfind("{\"ok\":false", 0), 0u) << bad << " -> " << out;
  }
  Json hit = ok("physics raycast 0 5 -10 0 -1 0");
  EXPECT_EQ(hit["value"]["path"], "/Ground");
  ok("physics ignore CarParts 0 on");
  EXPECT_TRUE(w.System<PhysicsWorld>().GetIgnoreLayerCollision(20, 0));
}

}  // namespace
}  // namespace kc::test
