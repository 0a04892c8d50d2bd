/*
 * Works out a canvas's pixel scale, finds the outermost canvas above it, and adds it to or removes
 * it from the UI system as it is enabled and disabled.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace kc {

float Canvas::ScaleFactorFor(const Screen& screen) const {
  float f = 1;
  switch (scaleMode) {
    case CanvasScaleMode::ConstantPixelSize:
      f = scaleFactor;
      break;
    case CanvasScaleMode::ScaleWithScreenSize: {
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0) break;
      float lw = std::log2(static_cast<float>(screen.width) / referenceResolution.x);
      float lh = std::log2(static_cast<float>(screen.height) / referenceResolution.y);
      float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      f = std::exp2(lw + (lh - lw) * m);
      // Blending logarithms treats doubling and halving evenly: a 1600x600 screen against 800x600
      // at match 0.5 gives 2^0.5 = 1.41.
      break;
    }
    case CanvasScaleMode::ConstantPhysicalSize:
      f = screen.dpi / 96.0f;
      break;
  }
  // A zero, negative or non-finite factor, such as one from a screen of no width, becomes 1, so
  // callers can divide by it.
  return (std::isfinite(f) && f > 0) ? f : 1.0f;
}

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  // Climbs to the top without stopping at the first canvas; the last one found wins.
  for (Entity* e = entity().parent(); e; e = e->parent())
    if (Canvas* c = e->GetComponent<Canvas>()) root = c;
  return *root;
}

void Canvas::OnEnable() { world().System<UiSystem>().AddCanvas(this); }
void Canvas::OnDisable() {
  if (UiSystem* ui = world().FindSystem<UiSystem>()) ui->RemoveCanvas(this);
}

void Canvas::Describe(Schema<Canvas>& s) {
  s.Field("renderMode", &Canvas::renderMode);
  s.Field("sortingOrder", &Canvas::sortingOrder);
  s.Field("overrideSorting", &Canvas::overrideSorting);
  s.Field("scaleMode", &Canvas::scaleMode);
  s.Field("scaleFactor", &Canvas::scaleFactor);
  s.Field("referenceResolution", &Canvas::referenceResolution).Unit("pixels");
  s.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

KC_COMPONENT(Canvas);

}  // namespace kc
