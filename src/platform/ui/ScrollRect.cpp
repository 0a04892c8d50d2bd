/*
 * Moves a content entity behind a viewport by changing its anchoredPosition. Dragging and the
 * wheel both end in ScrollBy, which drops locked axes, moves the content and calls Clamp. Clamp
 * measures the moved rectangles in screen pixels and converts its correction back to the units of
 * the content's parent.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/UiLayout.h"

namespace kc {

void ScrollRect::ScrollBy(Vec2 delta) {
  Entity* c = content.get();
  if (!c) return;
  auto* rt = c->GetComponent<RectTransformUI>();
  if (!rt) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  rt->anchoredPosition += delta;
  Clamp();
}

void ScrollRect::Clamp() {
  Entity* c = content.get();
  if (!c) return;
  auto* rt = c->GetComponent<RectTransformUI>();
  const Entity& viewEntity = viewport.get() ? *viewport.get() : entity();
  auto cf = UiLayout::FrameOf(*c, world().screen());
  auto vf = UiLayout::FrameOf(viewEntity, world().screen());
  if (!rt || !cf || !vf) return;
  UiRect cr = cf->ScreenRect(), vr = vf->ScreenRect();
  Vec2 fix{0, 0};  // screen pixels
  // Larger content covers the viewport; smaller content keeps to its top-left corner.
  if (cr.width() > vr.width()) {
    if (cr.min.x > vr.min.x)
      fix.x = vr.min.x - cr.min.x;
    else if (cr.max.x < vr.max.x)
      fix.x = vr.max.x - cr.max.x;
  } else {
    fix.x = vr.min.x - cr.min.x;
  }
  if (cr.height() > vr.height()) {
    if (cr.min.y > vr.min.y)
      fix.y = vr.min.y - cr.min.y;
    else if (cr.max.y < vr.max.y)
      fix.y = vr.max.y - cr.max.y;
  } else {
    // Screen y grows upward here, so max.y is the top edge.
    fix.y = vr.max.y - cr.max.y;
  }
  // A locked axis keeps the position its layout gave it, even where the content leaves a gap.
  if (!horizontal) fix.x = 0;
  if (!vertical) fix.y = 0;
  rt->anchoredPosition += fix * UiLayout::ParentUnitsPerPixel(*c, world().screen());
}

float ScrollRect::verticalNormalizedPosition() const {
  Entity* c = content.get();
  const Entity& viewEntity = viewport.get() ? *viewport.get() : entity();
  if (!c) return 1;
  auto cf = UiLayout::FrameOf(*c, world().screen());
  auto vf = UiLayout::FrameOf(viewEntity, world().screen());
  if (!cf || !vf) return 1;
  UiRect cr = cf->ScreenRect(), vr = vf->ScreenRect();
  // The range is how far the content can travel. Content 300 high in a viewport of 100 has 200;
  // with its bottom 50 below the viewport's, the result is 0.25. Without a positive range the
  // division is skipped.
  float range = cr.height() - vr.height();
  if (range <= 0) return 1;
  return std::clamp((vr.min.y - cr.min.y) / range, 0.0f, 1.0f);
}

void ScrollRect::OnUiDrag(const UiPointerEvent& e) {
  // The pointer's delta is in pixels, so it is converted to make the content follow the pointer at
  // any canvas scale.
  if (Entity* c = content.get()) ScrollBy(e.delta * UiLayout::ParentUnitsPerPixel(*c, world().screen()));
}

void ScrollRect::OnUiScroll(Vec2 notches) {
  // Turning the wheel away shows what is above: the content moves down.
  ScrollBy(Vec2(notches.x, -notches.y) * scrollSensitivity);
}

void ScrollRect::Describe(Schema<ScrollRect>& s) {
  s.Field("content", &ScrollRect::content);
  s.Field("viewport", &ScrollRect::viewport);
  s.Field("horizontal", &ScrollRect::horizontal);
  s.Field("vertical", &ScrollRect::vertical);
  s.Field("scrollSensitivity", &ScrollRect::scrollSensitivity).Unit("canvas units per notch");
}

KC_COMPONENT(ScrollRect);

}  // namespace kc
