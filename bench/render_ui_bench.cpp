// Frame cost of the interface drawn by the window over a cleared 3D view at 1280x720: n
// buttons, each a picture with a text label, laid out, built into triangles and drawn,
// then presented. Run under `./dev bench` (Xvfb) or with SDL_VIDEODRIVER=offscreen.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/Text.h"

namespace kc {
namespace {

void BM_InterfaceFrame(benchmark::State& state) {
  World w;
  WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.vsync = false;
  o.resizable = false;
  if (!Window::Open(w, o)) {
    state.SkipWithError("no window");
    return;
  }
  Entity* cam = w.CreateEntity("Camera");
  auto* c = cam->AddComponent<Camera>();
  c->clearFlags = CameraClearFlags::SolidColor;
  Entity* canvas = w.CreateEntity("Canvas");
  canvas->AddComponent<Canvas>();
  auto picture = Texture::Solid(Color(0.2f, 0.3f, 0.8f, 1), 16);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Entity* b = w.CreateEntity("B" + std::to_string(i), canvas);
    auto* rt = b->AddComponent<RectTransformUI>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {45.0f + 85.0f * static_cast<float>(i % 15),
                            20.0f + 36.0f * static_cast<float>(i / 15)};
    rt->sizeDelta = {80, 32};
    b->AddComponent<Image>()->sprite = picture;
    b->AddComponent<Button>();
    Entity* t = w.CreateEntity("Label", b);
    t->AddComponent<RectTransformUI>()->StretchToParent();
    auto* text = t->AddComponent<Text>();
    text->text = "Button " + std::to_string(i);
    text->alignment = TextAnchor::MiddleCenter;
  }
  w.Frame(0.016f);
  for (auto _ : state) {
    w.Frame(0.016f);
    glFinish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InterfaceFrame)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kc

