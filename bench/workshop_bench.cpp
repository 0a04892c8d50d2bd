// The decal painter's costs, side by side in one run: an empty World's frame, a brush
// drag (one pointer move of 24 canvas pixels, both flanks, with the screen's picture of
// the canvas refreshed), a sticker stamp (128 x 128 at 1.5 times, both flanks), encoding a
// 1024 x 1024 slot (the part that runs off the main thread), and the garage's frame at
// 1280x720 with the painter open and painting against the garage's frame with it closed.
// Run under `./dev bench` (Xvfb), or with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <memory>

#include "platform/core/Entity.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/kit/DecalPainterScreen.h"
#include "platform/kit/LiveryFiles.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace kc {
namespace {

constexpr float kStep = 0.02f;

std::shared_ptr<Texture> Sticker() {
  auto t = std::make_shared<Texture>(128, 128, Texture::Format::RGBA8, Color(1, 1, 1, 0));
  for (int y = 16; y < 112; ++y)
    for (int x = 16; x < 112; ++x) t->SetPixel(x, y, Color(1, 1, 1, 1));
  return t;
}

DecalPainterScreen* Painter(World& w) {
  auto* p = w.CreateEntity("Painter")->AddComponent<DecalPainterScreen>();
  p->CanvasSize = kCustomLiverySize;
  p->Stickers = {DecalSticker{"SQUARE", Sticker(), false}};
  w.Frame(kStep);
  return p;
}

void BM_EmptyFrame(benchmark::State& state) {
  World w;
  for (auto _ : state) w.Frame(kStep);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_BrushDrag(benchmark::State& state) {
  World w;
  DecalPainterScreen* p = Painter(w);
  p->SetBrushSize(12);
  p->PressAt({0.1f, 0.7f});
  float x = 0.1f;
  for (auto _ : state) {
    x = x > 0.9f ? 0.1f : x + 24.0f / kCustomLiverySize;
    p->DragTo({x, 0.7f});
  }
  p->Release();
}
BENCHMARK(BM_BrushDrag)->Unit(benchmark::kMicrosecond);

void BM_StickerStamp(benchmark::State& state) {
  World w;
  DecalPainterScreen* p = Painter(w);
  p->SelectSticker(0);
  p->SetStickerScale(1.5f);
  float x = 0.2f;
  for (auto _ : state) {
    x = x > 0.8f ? 0.2f : x + 0.01f;
    p->PressAt({x, 0.75f});
    p->Release();
  }
}
BENCHMARK(BM_StickerStamp)->Unit(benchmark::kMicrosecond);

void BM_SlotEncode(benchmark::State& state) {
  World w;
  DecalPainterScreen* p = Painter(w);
  for (int i = 0; i < 20; ++i) {
    p->PressAt({0.05f * i, 0.3f});
    p->DragTo({0.05f * i, 0.9f});
    p->Release();
  }
  for (auto _ : state) benchmark::DoNotOptimize(EncodeCustomLivery(*p->canvas()->picture()));
}
BENCHMARK(BM_SlotEncode)->Unit(benchmark::kMillisecond);

// The garage at 1280x720: 0 the showroom, 1 the painter open on the turntable's car, 2 a
// stroke going on every frame (the canvas and the screen's picture change each frame, the
// car's livery a few times a second).
void BM_GarageFrame(benchmark::State& state) {
  const bool open = state.range(0) != 0, painting = state.range(0) == 2;
  World::Options o;
  o.seed = 1;
  World w(o);
  WindowOptions wo;
  wo.width = 1280;
  wo.height = 720;
  wo.vsync = false;
  wo.hidden = true;
  if (!Window::Open(w, wo) || !w.scenes().LoadScene("TuningScene")) {
    state.SkipWithError("no window or no garage");
    return;
  }
  for (int i = 0; i < 60; ++i) w.Frame(kStep);
  Entity* main = w.FindByPath("/GarageManager");
  DecalPainterScreen* p = main ? main->GetComponent<DecalPainterScreen>() : nullptr;
  if (open) {
    if (!p) {
      state.SkipWithError("no painter");
      return;
    }
    if (Entity* menu = w.FindByPath("/Canvas/MenuGui")) menu->SetActive(false);
    if (Entity* screen = w.FindByPath("/Canvas/DecalScreen")) screen->SetActive(true);
    p->Open();
    if (painting) p->PressAt({0.1f, 0.7f});
  }
  float x = 0.1f;
  for (auto _ : state) {
    if (painting) {
      x = x > 0.9f ? 0.1f : x + 0.01f;
      p->DragTo({x, 0.7f});
    }
    w.Frame(kStep);
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GarageFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
}  // namespace kc
