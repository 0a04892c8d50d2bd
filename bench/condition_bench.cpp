// The car's condition: one frame of the condition components of one car and of twenty
// (odometer with its two stores a frame, dirt, brake glow and lights, overheat and fuel
// lamps) against the same cars without them; and a physics step of a driven car whose
// seven body parts hang on hinges (the loose stage) or ride on the body (the start),
// against the same car without parts.
#include <benchmark/benchmark.h>

#include "driving/OverheatSmoke.h"
#include "driving/RedBrakeRotor.h"
#include "driving/TravelDistanceAndDirt.h"
#include "driving/otvaranie.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {
namespace {

constexpr float kFrame = 0.02f;

// A car flying at 30 m/s (the odometer counts every frame), braking hard and hot, with
// the condition components or without.
void Cars(World& w, int n, bool condition) {
  auto paint = std::make_shared<Material>("Kitcar/Car Paint");
  auto glow = std::make_shared<Material>("Kitcar/Glow");
  for (int i = 0; i < n; ++i) {
    Entity* car = w.CreateEntity("Car");
    car->transform().SetPosition({i * 10.0f, 0, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->velocity = {0, 0, 30};
    car->AddComponent<BoxCollider>()->size = {1.8f, 1.2f, 4.2f};
    auto* vc = car->AddComponent<VehicleController>();  // no wheels: it only holds the values
    vc->registerAsPlayerVehicle = false;
    vc->brakeInput = 0.8f;
    vc->speed = 108;
    vc->engineHeat = 95;
    vc->fuelTank = 30;
    for (const char* lamp : {"BrakeL", "BrakeR", "OverHeat", "Smoke", "Fan", "FuelLow", "Empty", "Full"})
      w.CreateEntity(lamp, car);
    if (!condition) continue;
    auto* odo = car->AddComponent<TravelDistanceAndDirt>();
    odo->CarIndex = i;
    odo->material = paint;
    auto* brakes = car->AddComponent<RedBrakeRotor>();
    brakes->material = glow;
    brakes->BrakingLights = {car->Find("BrakeL"), car->Find("BrakeR")};
    auto* heat = car->AddComponent<OverheatSmoke>();
    heat->OverHeat = car->Find("OverHeat");
    heat->Smoke = car->Find("Smoke");
    heat->CoolingFanSound = car->Find("Fan");
    heat->FuelLow = car->Find("FuelLow");
    heat->EmptyTank = car->Find("Empty");
    heat->FullTank = car->Find("Full");
  }
  for (int i = 0; i < 10; ++i) w.Frame(kFrame);
}

void BM_ConditionFrame(benchmark::State& state) {
  World w;
  Cars(w, static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) w.Frame(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConditionFrame)
    ->ArgNames({"cars", "condition"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Unit(benchmark::kMicrosecond);

// ---- the physics step with body parts ------------------------------------------------------

enum Parts { kNoParts = 0, kRiding = 1, kHanging = 2 };

// A driven rear-wheel-drive car on flat ground; its doors, hood, trunk and bumpers as the
// template has them (a body on a hinge each, taken apart when they start), riding on the
// car or, once loose, hanging on their hinges.
void DrivenCar(World& w, Parts parts) {
  Entity* g = w.CreateEntity("Ground");
  g->transform().SetPosition({0, -0.5f, 0});
  g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
  Entity* car = w.CreateEntity("Car");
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
    wheel.front = wheel.steer = s.front;
    wheel.power = wheel.handbrake = !s.front;
    vc->wheels.push_back(wheel);
  }
  if (parts != kNoParts) {
    const struct {
      const char* name;
      Vec3 at, size, anchor, axis;
    } kit[] = {{"DoorFL", {-0.92f, 0.8f, 0.5f}, {0.06f, 0.6f, 1.0f}, {0, 0, 0.5f}, {0, 1, 0}},
               {"DoorFR", {0.92f, 0.8f, 0.5f}, {0.06f, 0.6f, 1.0f}, {0, 0, 0.5f}, {0, 1, 0}},
               {"DoorRL", {-0.92f, 0.8f, -0.5f}, {0.06f, 0.6f, 0.9f}, {0, 0, 0.45f}, {0, 1, 0}},
               {"DoorRR", {0.92f, 0.8f, -0.5f}, {0.06f, 0.6f, 0.9f}, {0, 0, 0.45f}, {0, 1, 0}},
               {"Hood", {0, 1.12f, 1.5f}, {1.6f, 0.05f, 1.0f}, {0, 0, -0.5f}, {1, 0, 0}},
               {"Trunk", {0, 1.12f, -1.7f}, {1.6f, 0.05f, 0.7f}, {0, 0, 0.35f}, {1, 0, 0}},
               {"FrontBumper", {0, 0.5f, 2.15f}, {1.8f, 0.3f, 0.15f}, {0, 0.15f, 0}, {1, 0, 0}}};
    for (const auto& k : kit) {
      Entity* p = w.CreateEntity(k.name, car);
      p->transform().SetLocalPosition(k.at);
      auto* c = p->AddComponent<BoxCollider>();
      c->size = k.size;
      c->isTrigger = true;
      p->AddComponent<Rigidbody>()->mass = 15;
      auto* j = p->AddComponent<HingeJoint>();
      j->connectedBody = rb;
      j->anchor = k.anchor;
      j->axis = k.axis;
      j->useLimits = true;
      j->limits.min = -60;
      j->limits.max = 0;
      auto* part = p->AddComponent<otvaranie>();
      // Riding: nothing the drive touches loosens them; hanging: the first hit does.
      part->Narazene = parts == kHanging ? 1 : 1000;
      part->Otvorenie = parts == kHanging ? 1 : 1000;
      part->Odpadnutie = 2000;
    }
  }
  for (int i = 0; i < 20; ++i) w.Frame(kFrame);
  if (parts == kHanging) {
    // One hit each: every part swings loose on its hinge.
    Entity* hammer = w.CreateEntity("Hammer");
    hammer->transform().SetPosition(car->transform().position() + Vec3(0, 0.9f, 0));
    hammer->AddComponent<BoxCollider>()->size = {3, 1.2f, 5};
    w.Frame(kFrame);
    w.Frame(kFrame);
    w.DestroyImmediate(hammer);
  }
  vc->OverrideInput(0.6f, 0, 0.3f, 0, 0);  // driving in a circle
  for (int i = 0; i < 100; ++i) w.Frame(kFrame);
}

void BM_PhysicsStepWithBodyParts(benchmark::State& state) {
  World w;
  DrivenCar(w, static_cast<Parts>(state.range(0)));
  for (auto _ : state) w.Frame(kFrame);  // one physics step a frame
  // What the step carried: the hinges of the loose parts, and whether the car moved.
  state.counters["hinges"] = static_cast<double>(w.FindObjectsOfType<HingeJoint>().size());
  state.counters["km/h"] = w.FindObjectOfType<VehicleController>()->speed;
}
BENCHMARK(BM_PhysicsStepWithBodyParts)
    ->ArgName("parts_none_riding_hanging")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kc
