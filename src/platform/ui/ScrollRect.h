// A scrolling list: dragging inside it or turning the wheel over it moves its content
// within the viewport (clamped so the content covers the viewport where it can). Put a
// RectMask2D on the viewport to clip the content to it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiControl.h"

namespace kc {

class ScrollRect : public Component, public UiControl {
 public:
  EntityRef content;   // moved by the scrolling; needs a RectTransformUI
  EntityRef viewport;  // the visible window; none: this entity
  bool horizontal = true;
  bool vertical = true;
  float scrollSensitivity = 1;  // canvas units per wheel notch

  // Moves the content by a distance in canvas units, then clamps.
  void ScrollBy(Vec2 delta);
  // 0 bottom/left .. 1 top/right of the scrollable range (1 when nothing can scroll).
  float verticalNormalizedPosition() const;

  bool UiAcceptsPointer() const override { return IsActiveAndEnabled(); }
  bool UiWantsDrag() const override { return true; }
  void OnUiDrag(const UiPointerEvent& e) override;
  bool UiWantsScroll() const override { return true; }
  void OnUiScroll(Vec2 notches) override;

  static void Describe(Schema<ScrollRect>& s);

 private:
  void Clamp();
};

}  // namespace kc
