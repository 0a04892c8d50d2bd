/*
 * Holds a number in a range and keeps the fill and handle anchors in step with it. Pointer presses
 * and drags become a fraction of the track, then a value, and go through SetValue to Set, which
 * clamps, updates the visuals and raises the event. shown_ remembers the last value handled, so
 * SyncFields can notice direct writes to value_.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/UiLayout.h"

namespace kc {

float Slider::Clamp(float v) const {
  // std::clamp needs its bounds in order, so minValue and maxValue are sorted in case they are
  // reversed. NaN and infinities fall back to the lower bound.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (!std::isfinite(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  v = Clamp(v);
  value_ = v;
  // Compared with shown_, since SyncFields passes in a value_ that has already changed.
  const bool changed = v != shown_;
  shown_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(world(), Value(v));
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A reversed one works: from 10 to 0, the value 7.5 gives
  // -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const bool vertical =
      direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (Entity* f = fillRect.get())
    if (auto* rt = f->GetComponent<RectTransformUI>()) {
      Vec2 lo{0, 0}, hi{1, 1};
      // RightToLeft at n = 0.25 moves the lower anchor to 0.75, so the fill covers the right
      // quarter.
      if (reverse)
        lo[axis] = 1 - n;
      else
        hi[axis] = n;
      rt->SetAnchors(lo, hi);
    }
  if (Entity* h = handleRect.get())
    if (auto* rt = h->GetComponent<RectTransformUI>()) {
      Vec2 lo{0, 0}, hi{1, 1};
      // Both anchors meet at the value on the sliding axis, so the handle's length there comes
      // from its own sizeDelta.
      lo[axis] = hi[axis] = reverse ? 1 - n : n;
      rt->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vec2 p) {
  // The area the handle (or the fill) moves in: its parent's rectangle.
  const Entity* area = &entity();
  // The parent of the handle is preferred, then that of the fill, then the slider itself, because
  // the anchors set above are fractions of that parent.
  if (Entity* h = handleRect.get(); h && h->parent())
    area = h->parent();
  else if (Entity* f = fillRect.get(); f && f->parent())
    area = f->parent();
  auto frame = UiLayout::FrameOf(*area, world().screen());
  if (!frame) return;
  Vec2 n = frame->ScreenRect().Normalized(p);
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight:
      t = n.x;
      break;
    case SliderDirection::RightToLeft:
      t = 1 - n.x;
      break;
    case SliderDirection::BottomToTop:
      t = n.y;
      break;
    case SliderDirection::TopToBottom:
      t = 1 - n.y;
      break;
  }
  // A drag may leave the track, so the fraction is held to 0..1 and the value stops at the end.
  SetNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnUiPointerDown(const UiPointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnUiDrag(const UiPointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::SyncFields() {
  // The second test catches a changed range: value 8 becomes 5, with an event, when maxValue drops
  // from 10 to 5.
  if (value_ != shown_ || Clamp(value_) != value_) SetValue(value_);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  value_ = Clamp(value_);
  // The starting value counts as shown, so enabling raises no event.
  shown_ = value_;
  UpdateVisuals();
}

void Slider::Describe(Schema<Slider>& s) {
  s.Inherit<Selectable>();
  s.Field("direction", &Slider::direction);
  s.Field("minValue", &Slider::minValue);
  s.Field("maxValue", &Slider::maxValue);
  s.Field("wholeNumbers", &Slider::wholeNumbers);
  s.Field("value", &Slider::value_);
  s.Field("fillRect", &Slider::fillRect);
  s.Field("handleRect", &Slider::handleRect);
  s.Field("onValueChanged", &Slider::onValueChanged);
  s.Op("SetValue", &Slider::SetValue);
}

KC_COMPONENT(Slider);

}  // namespace kc
