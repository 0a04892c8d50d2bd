// What the limits on outside data cost the garage's load: the nesting check on the scene
// file's text and the entity count (prefab copies included) on its document, each against
// the whole load they guard (LoadNow of "TuningScene" from the game's assets, checks
// included). Their share of the load is time(check) / time(load).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/JsonLimits.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace kc {
namespace {

World::Options GameAssets() {
  World::Options o;
  o.seed = 1;
  return o;
}

const std::string& GarageText() {
  static const std::string text = [] {
    World w(GameAssets());
    std::ifstream f(w.assets().FullPath("scenes/TuningScene.json"), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }();
  return text;
}

void BM_GarageLoad_Whole(benchmark::State& state) {
  World w(GameAssets());
  for (auto _ : state) {
    state.PauseTiming();
    w.scenes().LoadNow("Demo");
    w.Frame(1.0f / 60);
    state.ResumeTiming();
    w.scenes().LoadNow("TuningScene");
    benchmark::DoNotOptimize(w.RootEntities().size());
  }
}
BENCHMARK(BM_GarageLoad_Whole)->Unit(benchmark::kMillisecond);

void BM_GarageLoad_NestingCheck(benchmark::State& state) {
  const std::string& text = GarageText();
  for (auto _ : state) benchmark::DoNotOptimize(JsonTooDeepAt(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_GarageLoad_NestingCheck)->Unit(benchmark::kMicrosecond);

void BM_GarageLoad_EntityCount(benchmark::State& state) {
  World w(GameAssets());
  const Json doc = Json::parse(GarageText());
  for (auto _ : state) benchmark::DoNotOptimize(SceneBuilder::CountEntities(w, "scenes/TuningScene.json", doc));
}
BENCHMARK(BM_GarageLoad_EntityCount)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kc
