// The map's activities and its road traffic, measured side by side in one run:
//   * a frame of "FreeRoam" at 1280x720 with the car at the harbour: the traffic off
//     (no traffic cars) against the traffic on (its ten cars round the car);
//   * a physics step of the map with no window: the player's car alone against twenty
//     traffic cars and a trailer towed by the player's car;
//   * the traffic drivers' own work per car and step on the map (their rays and pedals).
// Run under `./dev bench` (Xvfb), or with SDL_VIDEODRIVER=offscreen; for the software
// renderer on two cores: `taskset -c 0,1` with LP_NUM_THREADS=2. The CPU column is the
// whole process's (the software renderer's threads too).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/traffic/TrafficCarDriver.h"
#include "platform/traffic/TrafficGenerator.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "props/SpawnTrailers.h"
#include "props/TrailerHitch.h"

namespace kc {
namespace {

constexpr float kStep = 0.02f;

void Frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Frame(kStep);
}

// FreeRoam with car 0 at the harbour; the traffic generator keeps `cars` cars (0: off,
// and none made).
std::unique_ptr<World> OpenMap(bool window, int cars, std::string* error) {
  World::Options o;
  o.seed = 1;
  auto w = std::make_unique<World>(o);
  if (window) {
    WindowOptions wo;
    wo.width = 1280;
    wo.height = 720;
    wo.vsync = false;
    wo.resizable = false;
    wo.hidden = true;
    if (!Window::Open(*w, wo)) {
      *error = "no window";
      return nullptr;
    }
  }
  Prefs(*w).SetInt("CarSelected", 0);
  Prefs(*w).SetInt("SpawnSelected", 1);
  if (!w->scenes().LoadScene("FreeRoam")) {
    *error = "FreeRoam did not load";
    return nullptr;
  }
  Frames(*w, 2);
  Entity* cam = w->FindByPath("/Main Camera");
  auto* gen = cam ? cam->GetComponent<TrafficGenerator>() : nullptr;
  if (!gen) {
    *error = "no traffic generator";
    return nullptr;
  }
  gen->maxCars = cars;
  if (cars == 0) gen->TrafficOff();
  gen->spawnDistance = 200;
  gen->despawnDistance = 400;
  Frames(*w, 50 * 12);  // the cars are made, the zones switched
  if (!w->System<VehicleSceneManager>().activePlayerVehicle()) {
    *error = "no car was spawned";
    return nullptr;
  }
  return w;
}

int TrafficCars(World& w) { return static_cast<int>(w.FindObjectsOfType<TrafficCarDriver>().size()); }

void BM_MapFrameTraffic(benchmark::State& state) {
  std::string error;
  auto w = OpenMap(true, static_cast<int>(state.range(0)), &error);
  if (!w) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    w->Frame(kStep);
    glFinish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cars"] = TrafficCars(*w);
  if (Window* win = w->FindSystem<Window>())
    if (SceneRenderer* r = win->renderer()) state.counters["draws"] = r->stats().drawCalls;
}
BENCHMARK(BM_MapFrameTraffic)
    ->Arg(0)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// 0: the player's car alone; 20: twenty traffic cars and a box trailer on the player's car.
void BM_MapPhysicsStep(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  std::string error;
  auto w = OpenMap(false, cars, &error);
  if (!w) {
    state.SkipWithError(error.c_str());
    return;
  }
  VehicleController* vc = w->System<VehicleSceneManager>().activePlayerVehicle();
  if (cars > 0) {
    // A trailer behind the car, hooked on.
    Entity* yard = w->FindByPath("/TrailerYard/TrailerSpawner");
    auto* spawner = yard ? yard->GetComponent<SpawnTrailers>() : nullptr;
    if (!spawner || !spawner->Trailer1) {
      state.SkipWithError("no trailer template");
      return;
    }
    Entity& car = vc->entity();
    Entity* trailer = w->Instantiate(*spawner->Trailer1, car.transform().TransformPoint({0, 0.1f, -5.5f}),
                                     car.transform().rotation());
    Frames(*w, 10);
    auto* hitch = trailer ? trailer->GetComponent<TrailerHitch>() : nullptr;
    if (!hitch || !hitch->HookTo(car)) {
      state.SkipWithError("the trailer did not hitch");
      return;
    }
  }
  PhysicsWorld& physics = w->System<PhysicsWorld>();
  for (auto _ : state) physics.OnPhysicsStep(kStep);
  state.counters["cars"] = TrafficCars(*w);
}
BENCHMARK(BM_MapPhysicsStep)
    ->Arg(0)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The drivers' work alone, per car and step, on the map with twenty traffic cars.
void BM_MapTrafficDriverPerCar(benchmark::State& state) {
  std::string error;
  auto w = OpenMap(false, 20, &error);
  if (!w) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto drivers = w->FindObjectsOfType<TrafficCarDriver>();
  if (drivers.empty()) {
    state.SkipWithError("no traffic cars");
    return;
  }
  for (auto _ : state)
    for (TrafficCarDriver* d : drivers) d->FixedUpdate();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(drivers.size()));
  state.counters["cars"] = static_cast<double>(drivers.size());
  state.counters["s_per_car"] = benchmark::Counter(static_cast<double>(state.iterations() * drivers.size()),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MapTrafficDriverPerCar)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace kc
