// A frame of the real player's template driven in a circle on flat ground, without a
// window: its condition components (odometer, dirt, brakes, overheat, shadows, service
// panel) and its six body parts riding on the car, or hanging loose on their hinges after
// one hit each; against the traffic template of the same car, which carries none of it.
#include <benchmark/benchmark.h>

#include "driving/otvaranie.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {
namespace {

constexpr float kFrame = 0.02f;
enum Variant { kTraffic = 0, kRiding = 1, kHanging = 2 };

Entity* DrivenTemplate(World& w, Variant v) {
  Entity* g = w.CreateEntity("Ground");
  g->transform().SetPosition({0, -0.5f, 0});
  g->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
  Entity* car = w.Instantiate(v == kTraffic ? "prefabs/cars/Piccolo_AI.json" : "prefabs/cars/Piccolo.json",
                              {0, 0.1f, 0}, Quat(1, 0, 0, 0));
  for (int i = 0; i < 40; ++i) w.Frame(kFrame);
  if (v == kHanging) {
    // Each part one hit short of coming loose, then a box over the car: one hit each.
    for (otvaranie* p : w.FindObjectsOfType<otvaranie>()) p->Hits = p->Otvorenie - 1;
    Entity* hammer = w.CreateEntity("Hammer");
    hammer->transform().SetPosition(car->transform().position() + Vec3(0, 0.7f, 0));
    hammer->AddComponent<Rigidbody>()->isKinematic = true;
    hammer->AddComponent<BoxCollider>()->size = {3, 1.6f, 6};
    w.Frame(kFrame);
    w.Frame(kFrame);
    w.DestroyImmediate(hammer);
  }
  car->GetComponent<VehicleController>()->OverrideInput(0.6f, 0, 0.3f, 0, 0);  // a circle
  for (int i = 0; i < 100; ++i) w.Frame(kFrame);
  return car;
}

void BM_TemplateFrame(benchmark::State& state) {
  World w;
  Entity* car = DrivenTemplate(w, static_cast<Variant>(state.range(0)));
  for (auto _ : state) w.Frame(kFrame);
  state.counters["hinges"] = static_cast<double>(w.FindObjectsOfType<HingeJoint>().size());
  state.counters["km/h"] = car->GetComponent<VehicleController>()->speed;
}
BENCHMARK(BM_TemplateFrame)
    ->ArgName("traffic_riding_hanging")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kc
