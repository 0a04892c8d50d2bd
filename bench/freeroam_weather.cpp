// A frame of "FreeRoam" at 1280x720 with its environment, side by side in one run:
//   0  the map without the day clock and its objects (the weather manager, the clouds, the
//      stars, the rain, the street lights switched off): the baseline;
//   1  a clear noon with the clock running and everything it drives;
//   2  rain on a wet road (the drops, the splashes, the thicker cloud deck, the glossy
//      road and cars);
//   3  a clear night (the star dome, the lit windows, the street lights);
//   4  fog.
// The CPU column is the whole process's (the software renderer's threads too). Run under
// `./dev bench` (Xvfb) or with SDL_VIDEODRIVER=offscreen; for the two-core figure, under
// `taskset -c 0,1` with LP_NUM_THREADS=2.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "environment/DayNightCycle.h"
#include "environment/RandomWeatherGenerator.h"
#include "platform/core/Entity.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/render/Window.h"

namespace kc {
namespace {

constexpr float kStep = 0.02f;

std::unique_ptr<World> OpenMap() {
  World::Options o;
  o.seed = 1;
  auto w = std::make_unique<World>(o);
  WindowOptions wo;
  wo.width = 1280;
  wo.height = 720;
  wo.vsync = false;
  wo.resizable = false;
  wo.hidden = true;
  if (!Window::Open(*w, wo)) return nullptr;
  if (!w->scenes().LoadScene("FreeRoam")) return nullptr;
  for (int i = 0; i < 40; ++i) w->Frame(0.05f);  // the car spawned, the zones switched
  return w;
}

// Lets the scene run for that long in frames of a tenth of a second (what settles is
// eased by game time, not by frames).
void Settle(World& w, float seconds) {
  for (float t = 0; t < seconds; t += 0.1f) w.Frame(0.1f);
}

void BM_FreeRoamWeatherFrame(benchmark::State& state) {
  auto w = OpenMap();
  if (!w) {
    state.SkipWithError("the map did not open");
    return;
  }
  Entity* manager = w->FindByPath("/WeatherManager");
  auto* cycle = manager ? manager->GetComponent<DayNightCycle>() : nullptr;
  auto* forecast = manager ? manager->GetComponent<RandomWeatherGenerator>() : nullptr;
  if (!cycle || !forecast) {
    state.SkipWithError("the map has no day clock");
    return;
  }
  const int kind = static_cast<int>(state.range(0));
  forecast->ClearDay();
  cycle->timeOfDay = kind == 3 ? 0.9f : 0.5f;
  if (kind == 0) {
    manager->SetActive(false);
    for (const char* path : {"/Main Camera/Clouds", "/Main Camera/StarDome", "/Main Camera/Rain",
                             "/Main Camera/RainSplashes", "/StreetLights"})
      if (Entity* e = w->FindByPath(path)) e->SetActive(false);
  }
  if (kind == 2) {
    // Raining, and wet at once (what the delayed effects do 40 s in).
    forecast->RainyDay();
    cycle->SetRoadWetness(true);
    cycle->TransitionGlassAlpha(0.75f);
    cycle->TransitionSecondAlpha(0.25f);
    cycle->TransitionBump(cycle->rainBumpStrength);
  }
  if (kind == 4) forecast->FogDay();
  Settle(*w, 6);  // the transitions and the cloud deck settle
  for (auto _ : state) {
    w->Frame(kStep);
    glFinish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(kind == 0   ? "no clock"
                 : kind == 1 ? "noon"
                 : kind == 2 ? "rain"
                 : kind == 3 ? "night"
                             : "fog");
}
BENCHMARK(BM_FreeRoamWeatherFrame)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(60);

}  // namespace
}  // namespace kc
