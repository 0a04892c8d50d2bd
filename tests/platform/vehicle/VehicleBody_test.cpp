// The car and its body: the vehicle holds its physics body through a handle, so a body
// that goes between two fixed steps (disabled, made kinematic, its component removed) is
// never touched again, and a body made again in its place gets a vehicle of its own.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace kc::test {
namespace {

VehicleController* SmallCar(World& w, Vec3 at) {
  Entity* car = w.CreateEntity("Car");
  car->transform().SetPosition(at);
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1000;
  rb->automaticCenterOfMass = false;
  rb->centerOfMass = Vec3(0, 0.4f, 0);
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {1.7f, 0.6f, 4};
  box->center = {0, 0.7f, 0};
  auto* vc = car->AddComponent<VehicleController>();
  vc->registerAsPlayerVehicle = false;
  for (int k = 0; k < 4; ++k) {
    Entity* wh = w.CreateEntity("Wheel" + std::to_string(k), car);
    wh->transform().SetLocalPosition({k % 2 ? 0.8f : -0.8f, 0.33f, k < 2 ? 1.3f : -1.3f});
    VehicleWheel wheel;
    wheel.wheel = wh;
    wheel.radius = 0.33f;
    wheel.front = wheel.steer = k < 2;
    wheel.power = wheel.handbrake = k >= 2;
    vc->wheels.push_back(wheel);
  }
  return vc;
}

void Ground(World& w) {
  Entity* g = w.CreateEntity("Ground");
  g->transform().SetPosition({0, -0.5f, 0});
  g->AddComponent<BoxCollider>()->size = {400, 1, 400};
}

// Frames shorter than the fixed step: some run Update (which places the wheels) with no
// fixed step before it.
void ShortFrames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Frame(0.007f);
}

void AddBody(Entity& car) {
  auto* rb = car.AddComponent<Rigidbody>();
  rb->mass = 1000;
  rb->automaticCenterOfMass = false;
  rb->centerOfMass = Vec3(0, 0.4f, 0);
}

TEST(VehicleBody, ABodyGoneBetweenFixedStepsIsNeverTouched) {
  struct Case {
    const char* name;
    void (*take)(Entity&);
    void (*give)(Entity&);
    bool goesAtOnce;  // the body is freed (not only made kinematic)
  };
  const Case cases[] = {
      {"disabled", [](Entity& e) { e.GetComponent<Rigidbody>()->SetEnabled(false); },
       [](Entity& e) { e.GetComponent<Rigidbody>()->SetEnabled(true); }, true},
      {"removed, then another added", [](Entity& e) { e.world().Destroy(e.GetComponent<Rigidbody>()); },
       [](Entity& e) { AddBody(e); }, true},
      {"made kinematic", [](Entity& e) { e.GetComponent<Rigidbody>()->isKinematic = true; },
       [](Entity& e) { e.GetComponent<Rigidbody>()->isKinematic = false; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Ground(w);
    VehicleController* vc = SmallCar(w, {0, 0, 0});
    Entity& car = vc->entity();
    vc->OverrideInput(1, 0, 0.3f, 0, 0);
    ShortFrames(w, 60);
    ASSERT_EQ(vc->wheelCount(), 4);
    for (int round = 0; round < 3; ++round) {
      c.take(car);
      // Frames with no fixed step: the wheels are placed, the vehicle is not stepped.
      w.Frame(0);
      w.Frame(0);
      if (c.goesAtOnce) {
        EXPECT_EQ(vc->wheelCount(), 0) << "round " << round;
      }
      ShortFrames(w, 7);
      EXPECT_EQ(vc->wheelCount(), 0) << "round " << round;
      c.give(car);
      ShortFrames(w, 40);
      EXPECT_EQ(vc->wheelCount(), 4) << "round " << round;
    }
    EXPECT_TRUE(vc->onGround);
    EXPECT_GT(vc->speed, 5);
    Vec3 p = car.transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
}

TEST(VehicleBody, ItsRigidbodyRemovedLeavesACarThatDoesNothing) {
  World w;
  Ground(w);
  VehicleController* vc = SmallCar(w, {0, 0, 0});
  vc->OverrideInput(1, 0, 0, 0, 0);
  ShortFrames(w, 60);
  Vec3 before = vc->entity().transform().position();
  ASSERT_GT(vc->speed, 1);
  w.Destroy(vc->entity().GetComponent<Rigidbody>());
  ShortFrames(w, 30);
  EXPECT_EQ(vc->wheelCount(), 0);
  EXPECT_FLOAT_EQ(vc->forwardSpeed(), 0);
  // Nothing moves it any more.
  Vec3 p = vc->entity().transform().position();
  EXPECT_NEAR(glm::length(p - before), 0, 1.0f);
  ShortFrames(w, 30);
  EXPECT_EQ(vc->entity().transform().position(), p);
}

TEST(VehicleBody, CarsSpawnedAndRemovedEveryFrameKeepDriving) {
  // Traffic: one car goes and another comes every frame, so bodies are freed and their
  // slots taken again while the others drive on.
  World w;
  Ground(w);
  VehicleController* keeper = SmallCar(w, {0, 0, -50});
  keeper->OverrideInput(0.6f, 0, 0, 0, 0);
  std::vector<VehicleController*> traffic;
  for (int frame = 0; frame < 200; ++frame) {
    if (traffic.size() >= 6) {
      w.Destroy(&traffic.front()->entity());
      traffic.erase(traffic.begin());
    }
    VehicleController* vc = SmallCar(w, {6.0f * (frame % 12) - 36, 0, 20});
    vc->OverrideInput(1, 0, 0, 0, 0);
    traffic.push_back(vc);
    w.Frame(frame % 3 ? 0.02f : 0.009f);
  }
  EXPECT_EQ(keeper->wheelCount(), 4);
  EXPECT_TRUE(keeper->onGround);
  EXPECT_GT(keeper->speed, 20);
  EXPECT_EQ(w.System<PhysicsWorld>().scene().bodyCount(), 7u);
  for (VehicleController* vc : traffic) EXPECT_EQ(vc->wheelCount(), 4);
}

}  // namespace
}  // namespace kc::test
