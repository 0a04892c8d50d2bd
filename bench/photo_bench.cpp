// Photo mode's costs on the free-roam map at 1280x720, side by side in one run:
//   * a frame through the photo camera with no filter (its effect off) against a frame
//     with each of the six filters;
//   * the capture's two halves on their own: reading the finished frame back from the GPU
//     (on the main thread) and encoding it as PNG (off the main thread in the game);
//   * a frame in which a capture is taken, against a plain one: the encode and the write
//     run on their own thread, so only the read-back lands in the frame.
// Run under `./dev bench` (Xvfb), or with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <filesystem>
#include <memory>
#include <string>

#include "photo/CaptureScreenshotMgr.h"
#include "photo/PhotoMode.h"
#include "platform/core/Entity.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace kc {
namespace {

constexpr float kStep = 0.02f;

// The map with car 0 settled at start point 0 and photo mode on (the game frozen, as a
// player does before a shot); null with the reason when it cannot open.
std::unique_ptr<World> PhotoScene(const std::string& data, std::string* error) {
  World::Options o;
  o.seed = 1;
  o.dataDir = data;
  auto w = std::make_unique<World>(o);
  WindowOptions wo;
  wo.width = 1280;
  wo.height = 720;
  wo.vsync = false;
  wo.hidden = true;
  if (!Window::Open(*w, wo)) {
    *error = "no window";
    return nullptr;
  }
  if (!w->scenes().LoadScene("FreeRoam")) {
    *error = "FreeRoam did not load";
    return nullptr;
  }
  for (int i = 0; i < 120; ++i) w->Frame(kStep);
  Entity* hud = w->Find("DriveCanvas");
  PhotoMode* photo = hud ? hud->GetComponent<PhotoMode>() : nullptr;
  if (!photo) {
    *error = "no photo mode on the map";
    return nullptr;
  }
  photo->PhotomodeON();
  photo->Pause();
  for (int i = 0; i < 5; ++i) w->Frame(kStep);
  return w;
}

std::string BenchData() {
  const std::string dir = (std::filesystem::temp_directory_path() / "kitcar-photo-bench").string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// 0: no filter (the effect off); 1..6: that filter.
void BM_PhotoFrame(benchmark::State& state) {
  std::string error;
  auto w = PhotoScene(BenchData(), &error);
  if (!w) {
    state.SkipWithError(error.c_str());
    return;
  }
  PhotoMode* photo = w->Find("DriveCanvas")->GetComponent<PhotoMode>();
  const int filter = static_cast<int>(state.range(0));
  if (filter > 0) {
    photo->EnablePostProccesing();  // the effect on (and the filter buttons shown)
    photo->FilterSwitchet(filter - 1);
  }
  for (int i = 0; i < 3; ++i) w->Frame(kStep);
  for (auto _ : state) {
    w->Frame(kStep);
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhotoFrame)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureReadBack(benchmark::State& state) {
  std::string error;
  auto w = PhotoScene(BenchData(), &error);
  if (!w) {
    state.SkipWithError(error.c_str());
    return;
  }
  Window* win = w->FindSystem<Window>();
  for (auto _ : state) {
    auto shot = win->CaptureScreen();
    benchmark::DoNotOptimize(shot);
  }
}
BENCHMARK(BM_CaptureReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureEncodePng(benchmark::State& state) {
  std::string error;
  auto w = PhotoScene(BenchData(), &error);
  if (!w) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto shot = w->FindSystem<Window>()->CaptureScreen();
  size_t bytes = 0;
  for (auto _ : state) {
    auto png = shot->EncodeToPNG();
    bytes = png.size();
    benchmark::DoNotOptimize(png);
  }
  state.counters["KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_CaptureEncodePng)->Unit(benchmark::kMillisecond)->UseRealTime();

// 0: a plain frame; 1: a frame in which SHOT is pressed (the frames after it go on while
// the picture is encoded and written).
void BM_FrameWithCapture(benchmark::State& state) {
  std::string error;
  auto w = PhotoScene(BenchData(), &error);
  if (!w) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto* mgr = w->Find("PhotoCanvas")->GetComponent<CaptureScreenshotMgr>();
  const bool capture = state.range(0) == 1;
  int n = 0;
  for (auto _ : state) {
    if (capture) mgr->CaptureScreenshot();
    w->Frame(kStep);
    glFinish();
    if (capture && ++n % 8 == 0) {
      state.PauseTiming();
      mgr->FinishWrites();  // keep the writer's queue short between timed frames
      state.ResumeTiming();
    }
  }
  mgr->FinishWrites();
}
BENCHMARK(BM_FrameWithCapture)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kc
