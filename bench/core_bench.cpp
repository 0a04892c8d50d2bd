// Per-frame cost of the runtime: updates of many components and resumes of many routines.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"

namespace kc {
namespace {

class Spinner : public Component {
 public:
  float angle = 0;
  void Update() override { angle += time().deltaTime; }
};

class Idle : public Component {};

class Pulser : public Component {
 public:
  int beats = 0;
  Routine Beat() {
    for (;;) {
      ++beats;
      co_await NextFrame();
    }
  }
  void Start() override { StartRoutine(Beat()); }
};

const bool kRegistered = [] {
  TypeRegistry::Instance().RegisterComponent<Spinner>("BenchSpinner");
  TypeRegistry::Instance().RegisterComponent<Idle>("BenchIdle");
  TypeRegistry::Instance().RegisterComponent<Pulser>("BenchPulser");
  return true;
}();

// 10,000 entities each with one updating component.
void BM_Frame_10kUpdates(benchmark::State& state) {
  World w;
  for (int i = 0; i < 10000; ++i) w.CreateEntity("E")->AddComponent<Spinner>();
  w.Frame(0.016f);
  for (auto _ : state) w.Frame(0.016f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Frame_10kUpdates)->Unit(benchmark::kMicrosecond);

// The same entities without an Update: the frame's fixed cost with nothing to run.
void BM_Frame_10kIdle(benchmark::State& state) {
  World w;
  for (int i = 0; i < 10000; ++i) w.CreateEntity("E")->AddComponent<Idle>();
  w.Frame(0.016f);
  for (auto _ : state) w.Frame(0.016f);
}
BENCHMARK(BM_Frame_10kIdle)->Unit(benchmark::kMicrosecond);

// 1,000 routines resumed once a frame.
void BM_Frame_1kRoutines(benchmark::State& state) {
  World w;
  for (int i = 0; i < 1000; ++i) w.CreateEntity("R")->AddComponent<Pulser>();
  w.Frame(0.016f);
  for (auto _ : state) w.Frame(0.016f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame_1kRoutines)->Unit(benchmark::kMicrosecond);

// The whole load of the brief: 10,000 updating components and 1,000 routines.
void BM_Frame_10kUpdates_1kRoutines(benchmark::State& state) {
  World w;
  for (int i = 0; i < 10000; ++i) w.CreateEntity("E")->AddComponent<Spinner>();
  for (int i = 0; i < 1000; ++i) w.CreateEntity("R")->AddComponent<Pulser>();
  w.Frame(0.016f);
  for (auto _ : state) w.Frame(0.016f);
}
BENCHMARK(BM_Frame_10kUpdates_1kRoutines)->Unit(benchmark::kMicrosecond);

void BM_Instantiate_Destroy(benchmark::State& state) {
  World w;
  Entity* tmpl = w.CreateEntity("T");
  for (int i = 0; i < 8; ++i) w.CreateEntity("Part", tmpl)->AddComponent<Spinner>();
  for (auto _ : state) {
    Entity* e = w.Instantiate(*tmpl);
    w.Destroy(e);
    w.Frame(0.016f);
  }
}
BENCHMARK(BM_Instantiate_Destroy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kc

