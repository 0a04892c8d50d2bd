// Rectangles of widgets: from the screen (or a world-space canvas's own rectangle) down a
// branch of RectTransformUI components.
#pragma once

#include <optional>

#include "platform/core/Types.h"
#include "platform/ui/UiRect.h"

namespace kc {

class Canvas;
class Entity;
struct Screen;

// An entity's rectangle in its own layout space, and the map from that space to screen
// pixels (screen = offset + scale * local); for a world-space canvas, to the canvas
// entity's local space instead.
struct UiFrame {
  UiRect rect;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
  bool worldSpace = false;

  Vec2 ToScreen(Vec2 local) const { return offset + scale * local; }
  Vec2 ToLocal(Vec2 screen) const { return (screen - offset) / scale; }
  UiRect ScreenRect() const {
    Vec2 a = ToScreen(rect.min), b = ToScreen(rect.max);
    return {glm::min(a, b), glm::max(a, b)};
  }
};

class UiLayout {
 public:
  // The frame of a root canvas: the whole screen in canvas units, or for a world-space
  // canvas its own rectangle about its pivot.
  static UiFrame RootFrame(const Canvas& root, const Screen& screen);
  // A child's frame inside its parent's.
  static UiFrame ChildFrame(const UiFrame& parent, const Entity& child);
  // The frame of any entity below a canvas, walking up to the root canvas; nullopt when
  // no canvas is above it.
  static std::optional<UiFrame> FrameOf(const Entity& e, const Screen& screen);
  // Canvas units per screen pixel in that frame's parent space (to turn pointer movement
  // into anchoredPosition changes).
  static Vec2 ParentUnitsPerPixel(const Entity& e, const Screen& screen);
};

}  // namespace kc
