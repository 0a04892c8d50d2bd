// The root of a tree of widgets. A screen-space canvas covers the whole screen, drawn over
// the 3D view in the order of sortingOrder (higher on top); its scaler turns screen pixels
// into canvas units, either a fixed factor or by a reference resolution. A world-space
// canvas is a rectangle in the scene (its RectTransformUI size, in units of its entity's
// transform). A canvas inside another canvas is part of it; with overrideSorting it sorts
// by its own sortingOrder.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace kc {

struct Screen;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };

class Canvas : public Component {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // ConstantPixelSize: screen pixels per canvas unit
  Vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;  // ScaleWithScreenSize: 0 follows the width, 1 the height

  bool worldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
  // Screen pixels per canvas unit on this screen.
  float ScaleFactorFor(const Screen& screen) const;
  // The outermost canvas this one belongs to (itself when it has no canvas above it).
  Canvas& RootCanvas();

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Schema<Canvas>& s);
};

}  // namespace kc
