// Cost of the interface per frame without drawing: laying out and building the triangles
// of a HUD, hit-testing a point, and baking the font once.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/Text.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Mesh2D.h"
#include "platform/ui/UiSystem.h"

namespace kc {
namespace {

// n buttons in a grid, each an image with a button and a label child.
void BuildHud(World& w, int n) {
  Entity* c = w.CreateEntity("Canvas");
  c->AddComponent<Canvas>();
  for (int i = 0; i < n; ++i) {
    Entity* b = w.CreateEntity("B" + std::to_string(i), c);
    auto* rt = b->AddComponent<RectTransformUI>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = {40.0f + 80.0f * static_cast<float>(i % 15),
                            20.0f + 40.0f * static_cast<float>(i / 15)};
    rt->sizeDelta = {70, 30};
    b->AddComponent<Image>();
    b->AddComponent<Button>();
    Entity* t = w.CreateEntity("Label", b);
    t->AddComponent<RectTransformUI>()->StretchToParent();
    auto* text = t->AddComponent<Text>();
    text->text = "Button " + std::to_string(i);
    text->alignment = TextAnchor::MiddleCenter;
  }
}

void BM_BuildMesh(benchmark::State& state) {
  World w;
  BuildHud(w, static_cast<int>(state.range(0)));
  UiSystem& ui = w.System<UiSystem>();
  ui.FontFor(false);
  Mesh2D mesh;
  for (auto _ : state) {
    mesh.Clear();
    ui.BuildMesh(mesh);
    benchmark::DoNotOptimize(mesh.vertices().data());
  }
  state.counters["vertices"] = static_cast<double>(mesh.vertices().size());
}
BENCHMARK(BM_BuildMesh)->Arg(30)->Arg(150)->Arg(300);

void BM_Raycast(benchmark::State& state) {
  World w;
  BuildHud(w, static_cast<int>(state.range(0)));
  UiSystem& ui = w.System<UiSystem>();
  for (auto _ : state) benchmark::DoNotOptimize(ui.Raycast({600, 100}));
}
BENCHMARK(BM_Raycast)->Arg(30)->Arg(300);

void BM_BakeFont(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        FontAtlas::FromFile(UiSystem::kDefaultFont, UiSystem::kFontEmPixels, nullptr, FontAtlas::SizeMeasure::Em));
  }
}
BENCHMARK(BM_BakeFont)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kc

