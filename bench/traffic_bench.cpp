// Road traffic on a ring road of the cars' real traffic templates: the traffic driver's
// cost per car per fixed step with 1 and with 20 cars (items per second: cars driven), a
// physics step with 20 traffic cars and the player's car against the player's car alone,
// and a whole frame (one fixed step) of the same two worlds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/traffic/TrafficCarDriver.h"
#include "platform/traffic/WaypointPath.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {
namespace {

constexpr float kStep = 0.02f;
const char* const kTemplates[] = {"Bison", "Brezza", "Kaze", "Piccolo", "Ranger", "Strada", "Vento", "Volta"};

struct Traffic {
  World w;
  WaypointPath* lane = nullptr;
  std::vector<TrafficCarDriver*> drivers;

  explicit Traffic(int cars) {
    Entity* g = w.CreateEntity("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {600, 1, 600};
    // A ring road of radius 120 m, driven clockwise 2 m inside its line.
    Entity* road = w.CreateEntity("Ring");
    const int corners = 64;
    const float r = 120;
    for (int i = 0; i < corners; ++i) {
      float a = 2 * 3.14159265f * i / corners;
      w.CreateEntity("P" + std::to_string(i), road)
          ->transform()
          .SetPosition({r * std::cos(a), 0, -r * std::sin(a)});
    }
    lane = road->AddComponent<WaypointPath>();
    lane->closed = true;
    lane->laneOffset = 2;
    // The player's car, parked in the middle.
    w.Instantiate("prefabs/cars/Bison.json", {0, 0, 0}, Quat(1, 0, 0, 0));
    for (int i = 0; i < cars; ++i) {
      float s = lane->length() * i / std::max(cars, 1);
      Vec3 at = lane->PointAt(s);
      Quat rot = LookRotation(lane->DirectionAt(s), kUp);
      Entity* car = w.Instantiate(std::string("prefabs/cars/") + kTemplates[i % 8] + "_AI.json", at, rot);
      if (!car) continue;
      auto* d = car->AddComponent<TrafficCarDriver>();
      d->SetPath(lane);
      drivers.push_back(d);
    }
    for (int i = 0; i < 200; ++i) w.Frame(kStep);  // under way
  }
  double meanSpeed() const {
    double sum = 0;
    for (const TrafficCarDriver* d : drivers) sum += d->speed;
    return drivers.empty() ? 0 : sum / drivers.size();
  }
};

void BM_TrafficDriverStep(benchmark::State& state) {
  Traffic t(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (TrafficCarDriver* d : t.drivers) d->FixedUpdate();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(t.drivers.size()));
  state.counters["km/h"] = t.meanSpeed();
  state.SetLabel(std::to_string(t.drivers.size()) + " cars: the drivers' fixed update");
}
BENCHMARK(BM_TrafficDriverStep)->Arg(1)->Arg(20);

void BM_TrafficPhysicsStep(benchmark::State& state) {
  Traffic t(static_cast<int>(state.range(0)));
  PhysicsWorld& physics = t.w.System<PhysicsWorld>();
  for (auto _ : state) physics.OnPhysicsStep(kStep);
  state.SetLabel(std::to_string(t.drivers.size()) + " traffic cars and the player's car: the physics step");
}
BENCHMARK(BM_TrafficPhysicsStep)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_TrafficFrame(benchmark::State& state) {
  Traffic t(static_cast<int>(state.range(0)));
  for (auto _ : state) t.w.Frame(kStep);
  state.counters["km/h"] = t.meanSpeed();
  state.SetLabel(std::to_string(t.drivers.size()) + " traffic cars and the player's car: a frame");
}
BENCHMARK(BM_TrafficFrame)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kc
