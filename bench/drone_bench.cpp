// The camera drone's step: the flight controller's fixed update alone, and a whole frame
// of one fixed step (physics included) with a flying drone against the same World whose
// drone body has no controller.
#include <benchmark/benchmark.h>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/drone/DroneController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace kc {
namespace {

struct DroneWorld {
  World w;
  DroneController* drone = nullptr;
  explicit DroneWorld(bool controller) {
    Entity* g = w.CreateEntity("Ground");
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->size = {400, 1, 400};
    Entity* d = w.CreateEntity("Drone");
    d->transform().SetPosition({0, 10, 0});
    auto* rb = d->AddComponent<Rigidbody>();
    rb->mass = 1.2f;
    rb->useGravity = false;
    rb->neverSleep = true;
    d->AddComponent<SphereCollider>()->radius = 0.3f;
    if (controller) {
      drone = d->AddComponent<DroneController>();
      // A turning, climbing flight: every part of the step has work to do.
      drone->SetScriptedInput({0.6f, 0.2f, 0.5f, 0.1f});
    }
    for (int i = 0; i < 50; ++i) w.Frame(0.02f);
  }
};

void BM_DroneControllerStep(benchmark::State& state) {
  DroneWorld dw(true);
  for (auto _ : state) dw.drone->FixedUpdate();
  state.SetLabel("the controller's fixed update alone");
}
BENCHMARK(BM_DroneControllerStep);

void BM_DroneFrame(benchmark::State& state) {
  DroneWorld dw(state.range(0) != 0);
  for (auto _ : state) dw.w.Frame(0.02f);
  state.SetLabel(state.range(0) ? "a flying drone" : "the drone's body, no controller");
}
BENCHMARK(BM_DroneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kc
