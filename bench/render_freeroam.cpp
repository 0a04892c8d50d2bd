// The free-roam map's cost, measured side by side in one run at 1280x720:
//   * a frame of the empty window (a camera that only clears), of the garage, and of
//     "FreeRoam" with the car at its first start point: whole, and without one part at a
//     time (the sun's shadows, the HUD, the zones' props), so the differences say where
//     the frame goes; plus FreeRoam's frame with no window at all (the simulation alone);
//   * loading "FreeRoam" in the background from the garage: the time until it runs and the
//     longest frame meanwhile;
//   * the zone grid: frames of the map while the car jumps between two far start points
//     (each jump switches zones, one per frame) against frames where it stands still.
// Run under `./dev bench` (Xvfb), or with SDL_VIDEODRIVER=offscreen. The CPU column is the
// whole process's (the software renderer's threads too): on a busy machine it says more
// about a frame's cost than the time on the clock.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace kc {
namespace {

constexpr float kStep = 0.02f;

WindowOptions BenchWindow() {
  WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.vsync = false;
  o.resizable = false;
  o.hidden = true;
  return o;
}

std::unique_ptr<World> NewWorld(bool window) {
  World::Options o;
  o.seed = 1;
  auto w = std::make_unique<World>(o);
  if (window && !Window::Open(*w, BenchWindow())) return nullptr;
  return w;
}

void Frames(World& w, int n) {
  for (int i = 0; i < n; ++i) w.Frame(kStep);
}

// Loads a scene and lets it settle: the car is spawned, the HUD has found it and the zone
// grid has switched every zone (one per frame).
std::unique_ptr<World> OpenScene(const std::string& name, bool window, std::string* error) {
  auto w = NewWorld(window);
  if (!w) {
    *error = "no window";
    return nullptr;
  }
  if (!w->scenes().LoadScene(name)) {
    *error = "the scene " + name + " did not load";
    return nullptr;
  }
  Frames(*w, 150);
  return w;
}

void Counters(benchmark::State& state, World& w) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (Window* win = w.FindSystem<Window>()) {
    if (SceneRenderer* r = win->renderer()) {
      state.counters["draws"] = r->stats().drawCalls;
      state.counters["culled"] = r->stats().culled;
      state.counters["casters"] = r->stats().shadowCasters;
    }
  }
}

void BM_EmptyWindowFrame(benchmark::State& state) {
  auto w = NewWorld(true);
  if (!w) {
    state.SkipWithError("no window");
    return;
  }
  Entity* cam = w->CreateEntity("Camera");
  auto* c = cam->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  Frames(*w, 3);
  for (auto _ : state) {
    w->Frame(kStep);
    glFinish();
  }
  Counters(state, *w);
}
BENCHMARK(BM_EmptyWindowFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_GarageFrame(benchmark::State& state) {
  std::string error;
  auto w = OpenScene("TuningScene", true, &error);
  if (!w) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    w->Frame(kStep);
    glFinish();
  }
  Counters(state, *w);
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// What a FreeRoam frame draws: 0 everything, 1 without the sun's shadows, 2 without the
// HUD and the car's canvas, 3 without the zones' props; 4 everything with the car driving.
void BM_FreeRoamFrame(benchmark::State& state) {
  std::string error;
  auto w = OpenScene("FreeRoam", true, &error);
  if (!w) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!w->System<VehicleSceneManager>().activePlayerVehicle()) {
    state.SkipWithError("no car was spawned");
    return;
  }
  const int without = static_cast<int>(state.range(0));
  if (without == 1)
    if (Entity* sun = w->FindByPath("/Environment/Sun"))
      if (auto* l = sun->GetComponent<Light>()) l->shadows = LightShadows::None;
  if (without == 2) {
    if (Entity* hud = w->FindByPath("/DriveCanvas")) hud->SetActive(false);
    VehicleController* vc = w->System<VehicleSceneManager>().activePlayerVehicle();
    if (Entity* cc = vc->entity().Find("CarCanvas")) cc->SetActive(false);
  }
  if (without == 3)
    if (Entity* zones = w->FindByPath("/Zones"))
      for (Transform* z : zones->transform().children()) z->entity().SetActive(false);
  if (without == 4) w->System<VehicleSceneManager>().activePlayerVehicle()->OverrideInput(0.4f, 0, 0, 0, 0);
  if (without == 5) {
    VehicleController* vc = w->System<VehicleSceneManager>().activePlayerVehicle();
    for (Transform* c : vc->entity().transform().children())
      if (c->entity().name() != "CarCanvas") c->entity().SetActive(false);
  }
  if (without == 6)
    if (Entity* g = w->FindByPath("/Ground"))
      for (Transform* c : g->transform().children()) c->entity().SetActive(c->entity().name() == "Collider");
  if (without == 7)
    if (Entity* g = w->FindByPath("/Water")) g->SetActive(false);
  Frames(*w, 5);
  for (auto _ : state) {
    w->Frame(kStep);
    glFinish();
  }
  Counters(state, *w);
}
BENCHMARK(BM_FreeRoamFrame)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Ten seconds of frames with no window, the car driving up the town's main street:
// physics, the car, the zone grid, the HUD's logic.
void BM_FreeRoamSimulation(benchmark::State& state) {
  std::string error;
  auto w = OpenScene("FreeRoam", false, &error);
  if (!w) {
    state.SkipWithError(error.c_str());
    return;
  }
  VehicleController* vc = w->System<VehicleSceneManager>().activePlayerVehicle();
  if (!vc) {
    state.SkipWithError("no car was spawned");
    return;
  }
  vc->OverrideInput(0.4f, 0, 0, 0, 0);
  Frames(*w, 50);
  for (auto _ : state) w->Frame(kStep);
  Counters(state, *w);
  state.counters["kmh"] = vc->speed;
}
BENCHMARK(BM_FreeRoamSimulation)->Iterations(500)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// From the garage, as the loading screen does it: the background load's frames until the
// map runs, and the longest of them.
void BM_FreeRoamLoad(benchmark::State& state) {
  double longest = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = NewWorld(true);
    if (!w || !w->scenes().LoadScene("TuningScene")) {
      state.SkipWithError("the garage did not open");
      return;
    }
    Frames(*w, 3);
    state.ResumeTiming();
    auto load = w->scenes().LoadSceneAsync("FreeRoam");
    while (load && !load->isDone) {
      auto t0 = std::chrono::steady_clock::now();
      w->Frame(kStep);
      glFinish();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      longest = std::max(longest, ms);
      frames += 1;
    }
    // The map's first frame after the switch, with everything starting.
    auto t0 = std::chrono::steady_clock::now();
    w->Frame(kStep);
    glFinish();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (!load || load->failed) {
      state.SkipWithError("FreeRoam did not load");
      return;
    }
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FreeRoamLoad)->Iterations(3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The zone grid at work: 0 the car stands still (passes that change nothing), 1 every
// 60 frames the car jumps between two start points 900 m apart, so that the grid switches
// half the map's zones, one per frame. Headless: the grid's and the zones' own cost.
void BM_ZoneGrid(benchmark::State& state) {
  std::string error;
  auto w = OpenScene("FreeRoam", false, &error);
  if (!w) {
    state.SkipWithError(error.c_str());
    return;
  }
  VehicleController* vc = w->System<VehicleSceneManager>().activePlayerVehicle();
  Entity* a = w->FindByPath("/SpawnPoints/Lakeside");
  Entity* b = w->FindByPath("/SpawnPoints/East Landing");
  if (!vc || !a || !b) {
    state.SkipWithError("no car or no start points");
    return;
  }
  const bool jump = state.range(0) == 1;
  int frame = 0, side = 0;
  double longest = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (jump && frame % 60 == 0) {
      Entity* to = (side++ % 2) ? a : b;
      if (auto* rb = vc->entity().GetComponent<Rigidbody>())
        rb->Teleport(to->transform().position(), to->transform().rotation());
    }
    w->Frame(kStep);
    ++frame;
    longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  Counters(state, *w);
  state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_ZoneGrid)->DenseRange(0, 1)->Iterations(1200)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace kc
