// The garage's frame at 1280x720 in the real window (gather, shadow map, the 3D picture,
// present, the interface), side by side in one run: each quality level, then each
// picture feature on and off against the medium level, so that the levels of
// RenderQuality are set from measured costs. One World with the garage serves every
// benchmark; each sets its settings, lets the picture settle for a few frames, then times
// frames (simulation and drawing; glFinish so that the rasteriser's threads are done).
// The CPU column is the whole process's (the software renderer's threads too): on a busy
// machine it says more about a frame's cost than the time on the clock; "cpu_fps" is the
// frame rate that CPU time allows on the cores the run may use (LP_NUM_THREADS).
//
//   ./dev bench                                          (Xvfb, every core)
//   taskset -c 0,1 env LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24"
//       build/bench/bench_render_garage_bench            (two cores, one line)
//
// KC_BENCH_ROOM=showroom|bodyshop|paintshop picks the room (default the showroom, whose
// car turns on its turntable; in the other rooms nothing moves).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/Console.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"

namespace kc {
namespace {

std::string Room() {
  const char* r = std::getenv("KC_BENCH_ROOM");
  return r ? r : "showroom";
}

struct Garage {
  std::unique_ptr<World> world;
  std::unique_ptr<Console> console;
  bool ok = false;
  Garage() {
    World::Options o;
    o.seed = 1;
    o.headless = false;
    world = std::make_unique<World>(o);
    WindowOptions wo;
    wo.width = 1280;
    wo.height = 720;
    wo.vsync = false;
    wo.resizable = false;
    if (!Window::Open(*world, wo)) return;
    if (!world->scenes().LoadNow("TuningScene")) return;
    console = std::make_unique<Console>(*world);
    console->Execute("framelen 0.016");
    console->RunFrames(3);
    const std::string room = Room();
    if (room == "bodyshop") {
      console->Execute("click /Canvas/MenuGui/ToBodyShop");
      console->RunFrames(2);
      console->Execute("click /Canvas/SkipButtons/SkipToBody");
    } else if (room == "paintshop") {
      console->Execute("click /Canvas/MenuGui/ToPaintShop");
      console->RunFrames(2);
      console->Execute("click /Canvas/SkipButtons/SkipToPaint");
    }
    console->RunFrames(10);
    ok = true;
  }
};

Garage& TheGarage() {
  static Garage g;
  return g;
}

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The cores the software renderer may use: LP_NUM_THREADS, else every core.
double Cores() {
  const char* n = std::getenv("LP_NUM_THREADS");
  const int c = n ? std::atoi(n) : static_cast<int>(std::thread::hardware_concurrency());
  return std::max(1, c);
}

void Frame(World& w) {
  w.Frame(1.0f / 60);
  glFinish();
}

// Times garage frames with settings changed from a level's.
void Run(benchmark::State& state, int level, const std::function<void(PictureSettings&)>& change) {
  Garage& g = TheGarage();
  if (!g.ok) {
    state.SkipWithError("no window or no garage scene");
    return;
  }
  World& w = *g.world;
  PictureSettings s = RenderQuality::Levels()[level];
  s.dynamicResolution = false;
  if (change) change(s);
  Quality(w).settings() = s;
  for (int i = 0; i < 4; ++i) Frame(w);
  const double cpu0 = CpuSeconds();
  for (auto _ : state) Frame(w);
  const auto& st = w.System<Window>().renderer()->stats();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  const double cpu = CpuSeconds() - cpu0;
  if (cpu > 0) state.counters["cpu_fps"] = Cores() * static_cast<double>(state.iterations()) / cpu;
  state.counters["draws"] = st.drawCalls;
  state.counters["tris"] = st.triangles;
  state.counters["casters"] = st.shadowCasters;
  state.counters["kept"] = st.shadowKept ? 1 : 0;
  state.counters["w"] = st.width;
}

void BM_Level(benchmark::State& state) { Run(state, static_cast<int>(state.range(0)), nullptr); }
BENCHMARK(BM_Level)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);

// The picture as the renderer drew it before these features, in the same run: no
// anti-aliasing, plain bilinear-mipmapped textures, clamped light with flat ambient, hard
// 1024 shadows redrawn each frame's way, per-pixel lights, full size.
void BM_OldPicture(benchmark::State& state) {
  Run(state, 2, [](PictureSettings& s) {
    s.antiAliasing = AntiAliasing::Off;
    s.anisotropy = 1;
    s.toneMapping = false;
    s.hemisphereAmbient = false;
    s.shadows = ShadowFilter::Hard;
    s.shadowMapSize = 1024;
    s.bloom = false;
    s.pixelLights = true;
    s.renderScale = 1;
  });
}
BENCHMARK(BM_OldPicture)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0);

// Each feature against the medium level (range 0: the feature off, 1: on).
#define KC_FEATURE(name, off, on)                                                          \
  void BM_##name(benchmark::State& state) {                                                \
    Run(state, 2, [&](PictureSettings& s) { state.range(0) ? (void)(on) : (void)(off); }); \
  }                                                                                        \
  BENCHMARK(BM_##name)                                                                     \
      ->Arg(0)                                                                             \
      ->Arg(1)                                                                             \
      ->Unit(benchmark::kMillisecond)                                                      \
      ->MeasureProcessCPUTime()                                                            \
      ->UseRealTime()                                                                      \
      ->MinTime(2.0)

KC_FEATURE(Msaa4, s.antiAliasing = AntiAliasing::Off, s.antiAliasing = AntiAliasing::Msaa4);
KC_FEATURE(Fxaa, s.antiAliasing = AntiAliasing::Off, s.antiAliasing = AntiAliasing::Fxaa);
KC_FEATURE(Shadows, s.shadows = ShadowFilter::Off, s.shadows = ShadowFilter::Soft);
KC_FEATURE(SofterShadows, s.shadows = ShadowFilter::Hard, s.shadows = ShadowFilter::Softer);
KC_FEATURE(Bloom, s.bloom = false, s.bloom = true);
KC_FEATURE(ToneMap, s.toneMapping = false, s.toneMapping = true);
KC_FEATURE(PixelLights, s.pixelLights = false, s.pixelLights = true);
KC_FEATURE(HemisphereAndReflections, (s.hemisphereAmbient = false, s.reflections = false),
           (s.hemisphereAmbient = true, s.reflections = true));
KC_FEATURE(DepthPrepass, s.depthPrepass = false, s.depthPrepass = true);
KC_FEATURE(Anisotropy8, s.anisotropy = 1, s.anisotropy = 8);
// Everything off but the render scale: the direct path against scaled pictures.
void BM_RenderScale(benchmark::State& state) {
  Run(state, 2, [&](PictureSettings& s) {
    s.renderScale = static_cast<float>(state.range(0)) / 100.0f;
    s.antiAliasing = AntiAliasing::Off;
    s.bloom = false;
  });
}
BENCHMARK(BM_RenderScale)
    ->Arg(100)
    ->Arg(85)
    ->Arg(75)
    ->Arg(60)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
}  // namespace kc
