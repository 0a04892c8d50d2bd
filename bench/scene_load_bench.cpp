// Loading a large scene: all at once (LoadNow) against a background load as the windowed
// game runs it (files on a worker thread, entities built a slice a frame), with the
// longest frame of the background load as a counter: a made-up scene of 4,000 entities,
// and the garage ("TuningScene") from the game's own assets. The frame loop does not wait for
// the worker, so it spins through many short frames while the files are read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace kc {
namespace {

constexpr int kZones = 40;
constexpr int kPerZone = 100;  // 4,000 entities and a few thousand components

// A scene folder of its own: zones with their props, and a prefab placed in each zone.
struct BigScene {
  std::string root;
  BigScene() {
    root =
        (std::filesystem::temp_directory_path() / ("kc-bench-load-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(root + "/scenes");
    std::filesystem::create_directories(root + "/prefabs");
    std::ofstream(root + "/scenes/build.json") << R"({"scenes": ["Empty", "Big"]})";
    std::ofstream(root + "/scenes/Empty.json") << R"({"entities": []})";
    std::ofstream(root + "/prefabs/lamp.json")
        << R"({"root": {"name": "Lamp", "children": [{"name": "Pole"}, {"name": "Head", "position": [0, 4, 0]}]}})";
    std::string s = R"({"entities": [)";
    for (int z = 0; z < kZones; ++z) {
      s += std::string(z ? "," : "") + R"({"name": "Zone)" + std::to_string(z) + R"(", "position": [)" +
           std::to_string(z * 100) + R"(, 0, 0], "children": [)";
      for (int i = 0; i < kPerZone; ++i)
        s += std::string(i ? "," : "") +
             (i % 10 == 0 ? R"({"prefab": "@prefabs/lamp.json", "position": [)"
                          : R"({"name": "Prop", "position": [)") +
             std::to_string(i) + R"(, 0, )" + std::to_string(i % 7) + R"(], "rotation": [0, )" +
             std::to_string(i * 13 % 360) + R"(, 0]})";
      s += "]}";
    }
    std::ofstream(root + "/scenes/Big.json") << s << "]}";
  }
  ~BigScene() { std::filesystem::remove_all(root); }
  World::Options Options(bool windowed) const {
    World::Options o;
    o.assetRoot = root;
    o.seed = 1;
    o.headless = !windowed;
    return o;
  }
};

const BigScene& Scene() {
  static BigScene s;
  return s;
}

World::Options GameAssets(bool windowed) {
  World::Options o;
  o.seed = 1;
  o.headless = !windowed;
  return o;
}

// from: the scene the load starts from ("" none); each iteration loads `scene` again.
void AllAtOnce(benchmark::State& state, const World::Options& o, const char* from, const char* scene) {
  World w(o);
  for (auto _ : state) {
    state.PauseTiming();
    if (*from) w.scenes().LoadNow(from);
    w.Frame(1.0f / 60);
    state.ResumeTiming();
    w.scenes().LoadNow(scene);
    benchmark::DoNotOptimize(w.RootEntities().size());
  }
}

void Background(benchmark::State& state, const World::Options& o, const char* from, const char* scene) {
  World w(o);
  double longest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (*from) w.scenes().LoadNow(from);
    w.Frame(1.0f / 60);
    state.ResumeTiming();
    auto op = w.scenes().LoadSceneAsync(scene);
    while (!op->isDone) {
      const auto t0 = std::chrono::steady_clock::now();
      w.Frame(1.0f / 60);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      longest = std::max(longest, ms);
    }
  }
  state.counters["longest_frame_ms"] = longest;
}

void BM_SceneLoad_AllAtOnce(benchmark::State& state) {
  AllAtOnce(state, Scene().Options(false), "Empty", "Big");
}
BENCHMARK(BM_SceneLoad_AllAtOnce)->Unit(benchmark::kMillisecond);
void BM_SceneLoad_Background(benchmark::State& state) {
  Background(state, Scene().Options(true), "Empty", "Big");
}
BENCHMARK(BM_SceneLoad_Background)->Unit(benchmark::kMillisecond);

void BM_GarageLoad_AllAtOnce(benchmark::State& state) {
  AllAtOnce(state, GameAssets(false), "Demo", "TuningScene");
}
BENCHMARK(BM_GarageLoad_AllAtOnce)->Unit(benchmark::kMillisecond);
void BM_GarageLoad_Background(benchmark::State& state) {
  Background(state, GameAssets(true), "Demo", "TuningScene");
}
BENCHMARK(BM_GarageLoad_Background)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kc
