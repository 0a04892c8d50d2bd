// Where a widget sits inside its parent's rectangle, as game-engine interfaces lay out:
// anchors (fractions of the parent's rectangle), a pivot (fraction of its own), the
// pivot's offset from the anchors and the size beyond the anchors' span. Units are canvas
// units (screen pixels divided by the canvas scale). The entity's local position (x, y)
// adds to anchoredPosition and its local scale (x, y) scales it about the pivot, so
// animations of the transform move and scale widgets. An entity without one fills its
// parent's rectangle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Types.h"

namespace kc {

class RectTransformUI : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // Anchors at the parent's corners with no margin: the same rectangle as the parent.
  void StretchToParent();
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }

  static void Describe(Schema<RectTransformUI>& s);
};

}  // namespace kc
