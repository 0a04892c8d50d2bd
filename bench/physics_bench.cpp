// Cost of one physics step: the Bullet scene alone with N moving bodies, the same with
// bodies coming and going every step (traffic and online peers), and a whole World
// frame (one fixed step) of a driving scene: 4 cars driving, 300 static colliders and 60
// trigger volumes, with and without cars spawned and removed as traffic does.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {
namespace {

void BM_SceneStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PhysicsScene scene;
  ColliderDesc ground;
  ground.shape.halfExtents = Vec3(200, 0.5f, 200);
  ground.position = Vec3(0, -0.5f, 0);
  scene.CreateCollider(ground, {}, 1);
  BodyDesc bd;
  bd.neverSleep = true;  // keep them all simulated
  ColliderDesc box;
  box.shape.halfExtents = Vec3(0.5f);
  for (int i = 0; i < n; ++i) {
    Vec3 at(2.0f * (i % 20) - 20, 0.5f + 1.1f * (i / 400), 2.0f * ((i / 20) % 20) - 20);
    auto b = scene.CreateBody(bd, at, Quat(1, 0, 0, 0), 0);
    scene.CreateCollider(box, b, 100 + i);
    scene.SetLinearVelocity(b, Vec3(i % 3 - 1.0f, 0, i % 5 - 2.0f));
  }
  for (int i = 0; i < 50; ++i) scene.Step(0.02f);
  for (auto _ : state) scene.Step(0.02f);
  state.SetLabel(std::to_string(n) + " boxes");
}
BENCHMARK(BM_SceneStep)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// 200 boxes alive; each step 10 of them (with their colliders) go and 10 new ones come.
void BM_SceneBodyChurn(benchmark::State& state) {
  PhysicsScene scene;
  ColliderDesc ground;
  ground.shape.halfExtents = Vec3(200, 0.5f, 200);
  ground.position = Vec3(0, -0.5f, 0);
  scene.CreateCollider(ground, {}, 1);
  BodyDesc bd;
  ColliderDesc box;
  box.shape.halfExtents = Vec3(0.5f);
  using Body = decltype(scene.CreateBody(bd, Vec3(0), Quat(1, 0, 0, 0), 0));
  using Shape = decltype(scene.CreateCollider(box, Body{}, 0));
  std::vector<std::pair<Body, Shape>> live;
  uint64_t next = 0;
  auto spawn = [&] {
    uint64_t i = next++;
    Vec3 at(2.0f * (i % 20) - 20, 0.5f + 1.1f * ((i / 20) % 3), 2.0f * ((i / 60) % 20) - 20);
    Body b = scene.CreateBody(bd, at, Quat(1, 0, 0, 0), 0);
    live.emplace_back(b, scene.CreateCollider(box, b, 100 + i));
    scene.SetLinearVelocity(b, Vec3(i % 3 - 1.0f, 0, i % 5 - 2.0f));
  };
  for (int i = 0; i < 200; ++i) spawn();
  for (int i = 0; i < 20; ++i) scene.Step(0.02f);
  size_t victim = 0;
  for (auto _ : state) {
    for (int k = 0; k < 10; ++k) {
      victim = (victim + 37) % live.size();
      scene.DestroyCollider(live[victim].second);
      scene.DestroyBody(live[victim].first);
      live[victim] = live.back();
      live.pop_back();
      spawn();
    }
    scene.Step(0.02f);
  }
  state.SetLabel("200 boxes, 10 replaced per step");
}
BENCHMARK(BM_SceneBodyChurn)->Unit(benchmark::kMicrosecond);

VehicleController* Car(World& w, int i) {
  Entity* car = w.CreateEntity("Car" + std::to_string(i));
  car->transform().SetPosition({20.0f * i - 30, 0, 0});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1200;
  rb->automaticCenterOfMass = false;
  rb->centerOfMass = Vec3(0, 0.45f, 0);
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {1.8f, 0.7f, 4.2f};
  box->center = {0, 0.75f, 0};
  // A few body parts as their own colliders, as car templates have.
  for (int p = 0; p < 4; ++p) {
    Entity* part = w.CreateEntity("Part", car);
    part->transform().SetLocalPosition({p < 2 ? -0.92f : 0.92f, 0.7f, p % 2 ? 0.6f : -0.6f});
    auto* pc = part->AddComponent<BoxCollider>();
    pc->size = {0.05f, 0.5f, 1};
    pc->isTrigger = true;
  }
  auto* vc = car->AddComponent<VehicleController>();
  vc->registerAsPlayerVehicle = false;
  const Vec3 spots[] = {
      {-0.8f, 0.34f, 1.35f}, {0.8f, 0.34f, 1.35f}, {-0.8f, 0.34f, -1.35f}, {0.8f, 0.34f, -1.35f}};
  for (int k = 0; k < 4; ++k) {
    Entity* wh = w.CreateEntity("Wheel", car);
    wh->transform().SetLocalPosition(spots[k]);
    VehicleWheel wheel;
    wheel.wheel = wh;
    wheel.front = wheel.steer = k < 2;
    wheel.power = wheel.handbrake = k >= 2;
    vc->wheels.push_back(wheel);
  }
  return vc;
}

void BM_DrivingSceneFrame(benchmark::State& state) {
  World w;
  Entity* ground = w.CreateEntity("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {1000, 1, 1000};
  // 300 static colliders: kerbs, walls, posts scattered over the map.
  for (int i = 0; i < 299; ++i) {
    Entity* e = w.CreateEntity("Static" + std::to_string(i));
    e->transform().SetPosition({-300 + 37.0f * (i % 17), 1, -300 + 41.0f * (i / 17)});
    e->AddComponent<BoxCollider>()->size = {2, 2, 0.5f + (i % 3)};
  }
  // 60 trigger volumes: service points, zones, water.
  for (int i = 0; i < 60; ++i) {
    Entity* e = w.CreateEntity("Trigger" + std::to_string(i));
    e->transform().SetPosition({-200 + 53.0f * (i % 8), 2, -200 + 61.0f * (i / 8)});
    auto* c = e->AddComponent<BoxCollider>();
    c->size = {10, 4, 10};
    c->isTrigger = true;
  }
  for (int i = 0; i < 4; ++i) Car(w, i)->OverrideInput(0.6f, 0, 0.25f, 0, 0);
  for (int i = 0; i < 100; ++i) w.Frame(0.02f);
  for (auto _ : state) w.Frame(0.02f);
  state.SetLabel("4 cars, 300 static, 60 triggers; one fixed step per frame");
}
BENCHMARK(BM_DrivingSceneFrame)->Unit(benchmark::kMicrosecond);

// Traffic: 4 cars drive on and one car is removed and another spawned every frame.
void BM_TrafficChurnFrame(benchmark::State& state) {
  World w;
  Entity* ground = w.CreateEntity("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {1000, 1, 1000};
  for (int i = 0; i < 4; ++i) Car(w, i)->OverrideInput(0.6f, 0, 0.25f, 0, 0);
  std::vector<VehicleController*> traffic;
  for (int i = 0; i < 8; ++i) traffic.push_back(Car(w, 4 + i));
  for (int i = 0; i < 50; ++i) w.Frame(0.02f);
  int next = 12;
  for (auto _ : state) {
    w.Destroy(&traffic.front()->entity());
    traffic.erase(traffic.begin());
    traffic.push_back(Car(w, next++ % 16));
    traffic.back()->OverrideInput(0.5f, 0, 0, 0, 0);
    w.Frame(0.02f);
  }
  state.SetLabel("4 cars driving, 8 traffic cars, one replaced per frame");
}
BENCHMARK(BM_TrafficChurnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kc

