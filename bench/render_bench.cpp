// Frame cost of the window: N lit, shadow-casting cubes at 1280x720 (gather, shadow map,
// draw, present), against a loop that only clears and presents in the same run. Run under
// `./dev bench` (Xvfb) or with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlWindow.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"

namespace kc {
namespace {

// Shared by both benchmarks, so the baseline and the cube scene present the same number of pixels.
// With vsync off, a swap need not wait for the display's refresh, which would otherwise hide the
// frame's own cost.
WindowOptions BenchWindow() {
  WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.vsync = false;
  o.resizable = false;
  return o;
}

// The baseline opens a GlWindow directly, with no World, so its time holds no scene work; the gap
// to BM_LitCubes is what the scene adds.
void BM_ClearOnly(benchmark::State& state) {
  std::string error;
  auto win = GlWindow::Create(BenchWindow(), &error);
  if (!win) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    win->Swap();
    // GL calls may return before they are carried out; waiting here charges each iteration with
    // its own drawing.
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first argument is the number of cubes, the second turns the sun's soft shadows on when it is
// not zero.
void BM_LitCubes(benchmark::State& state) {
  World w;
  if (!Window::Open(w, BenchWindow())) {
    state.SkipWithError("no window");
    return;
  }
  Entity* cam = w.CreateEntity("Camera");
  cam->transform().SetPosition({0, 25, -60});
  cam->transform().SetEulerAngles({20, 0, 0});
  cam->AddComponent<Camera>()->farClipPlane = 400;
  Entity* sun = w.CreateEntity("Sun");
  sun->transform().SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>()->shadows = state.range(1) ? LightShadows::Soft : LightShadows::None;
  auto ground = w.CreateEntity("Ground")->AddComponent<MeshRenderer>();
  ground->primitive = "Plane";
  ground->transform().SetLocalScale({20, 1, 20});
  ground->SetSharedMaterial(std::make_shared<Material>("Kitcar/Road"));
  const int n = static_cast<int>(state.range(0));
  std::vector<std::shared_ptr<Material>> paints;
  for (int i = 0; i < 8; ++i) {
    auto m = std::make_shared<Material>("Kitcar/Car Paint");
    // The three low bits of i pick red, green and blue, giving eight distinct paints: i = 5
    // (binary 101) gives 0.9, 0.2, 0.9.
    m->SetColor("_Color", Color((i & 1) ? 0.9f : 0.2f, (i & 2) ? 0.8f : 0.2f, (i & 4) ? 0.9f : 0.3f, 1));
    m->SetFloat("_Metallic", 0.5f);
    paints.push_back(m);
  }
  // Rounded up so that a square grid holds all n cubes: 500 gives 23 columns, 2000 gives 45.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (int i = 0; i < n; ++i) {
    Entity* e = w.CreateEntity("Cube");
    // With 500 cubes, x runs from -22 to 22 and z from -10 to 32, while the height cycles through
    // 0.5, 1 and 1.5.
    e->transform().SetPosition({(i % side - side / 2) * 2.0f, 0.5f + (i % 3) * 0.5f, (i / side) * 2.0f - 10});
    auto* r = e->AddComponent<MeshRenderer>();
    r->primitive = "Cube";
    r->SetSharedMaterial(paints[i % paints.size()]);
  }
  // One frame runs untimed, so first-frame setup stays out of the measurement.
  w.Frame(0.016f);
  for (auto _ : state) {
    w.Frame(0.016f);
    glFinish();
  }
  const auto& stats = w.System<Window>().renderer()->stats();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = stats.drawCalls;
  state.counters["culled"] = stats.culled;
  state.counters["instanced"] = stats.instanced;
}
// The two runs with 2000 cubes differ only in shadows, so their gap is the shadows' cost.
BENCHMARK(BM_LitCubes)->Args({500, 1})->Args({2000, 1})->Args({2000, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kc

