// The zone grid: half a second of frames (one pass over every zone, none switching)
// against the same frames of the same world without a grid, for 16 to 1024 zones.
#include <benchmark/benchmark.h>

#include "driving/GridManager.h"
#include "driving/GridRange.h"
#include "platform/core/World.h"

namespace kc {
namespace {

constexpr int kFramesPerPass = 25;  // 0.5 s of 0.02 s frames

void Build(World& w, int zones, bool withGrid) {
  Entity* grid = w.CreateEntity("Grid");
  for (int i = 0; i < zones; ++i) {
    Entity* z = w.CreateEntity("Zone", grid);
    z->transform().SetPosition(Vec3((i % 32) * 100.0f, 0, (i / 32) * 100.0f));
    z->AddComponent<GridRange>();
    for (int k = 0; k < 4; ++k) w.CreateEntity("Prop", z);
  }
  Entity* car = w.CreateEntity("Car");
  if (withGrid) grid->AddComponent<GridManager>()->player = car;
  // Settle: the first passes switch the far zones off, one a frame.
  for (int i = 0; i < zones + 3 * kFramesPerPass; ++i) w.Frame(0.02f);
}

void BM_ZoneGrid_HalfSecond(benchmark::State& state) {
  World w;
  Build(w, static_cast<int>(state.range(0)), true);
  for (auto _ : state)
    for (int i = 0; i < kFramesPerPass; ++i) w.Frame(0.02f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ZoneGrid_HalfSecond)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_ZoneGrid_HalfSecondWithoutGrid(benchmark::State& state) {
  World w;
  Build(w, static_cast<int>(state.range(0)), false);
  for (auto _ : state)
    for (int i = 0; i < kFramesPerPass; ++i) w.Frame(0.02f);
}
BENCHMARK(BM_ZoneGrid_HalfSecondWithoutGrid)
    ->Arg(16)
    ->Arg(64)
    ->Arg(256)
    ->Arg(1024)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kc
