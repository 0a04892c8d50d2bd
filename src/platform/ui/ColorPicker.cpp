/*
 * Lets a player pick a colour by dragging, and draws the picker. A press chooses one of the areas,
 * drags keep feeding that area through PickAt into SetHsva, and Publish raises the event when the
 * colour differs from the last one published. Hue, saturation and value are kept beside the RGB
 * colour, because grey and black cannot give their hue back. AreasOf serves both picking and
 * drawing, so what is touched matches what is seen.
 */
#include "platform/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/render/Mesh2D.h"
#include "platform/ui/UiSystem.h"

namespace kc {

// Splits the rectangle by fixed shares. For 200x100 at the origin with the alpha bar: alpha takes
// y 0 to 12, the rest starts at y 16, the square spans x 0 to 164 and the hue bar 176 to 200.
ColorPicker::Areas ColorPicker::AreasOf(const UiRect& r, bool withAlpha) {
  const float w = r.width(), h = r.height();
  Areas a;
  a.alpha = withAlpha ? UiRect{r.min, {r.max.x, r.min.y + 0.12f * h}} : UiRect{r.min, r.min};
  float top0 = withAlpha ? r.min.y + 0.16f * h : r.min.y;
  a.saturationValue = {{r.min.x, top0}, {r.min.x + 0.82f * w, r.max.y}};
  a.hue = {{r.min.x + 0.88f * w, top0}, r.max};
  return a;
}

// The hue wraps, so 1 is red again like 0. Its sixth of the circle picks the case: h = 0.5 with
// full s and v gives x = 3, f = 0, hence cyan (0, 1, 1).
Color ColorPicker::HsvToRgb(float h, float s, float v, float a) {
  h = h - std::floor(h);
  s = std::clamp(s, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  float x = h * 6;
  int i = static_cast<int>(std::floor(x)) % 6;
  float f = x - std::floor(x);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, t, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {t, p, v, a};
    default:
      return {v, p, q, a};
  }
}

void ColorPicker::RgbToHsv(const Color& c, float& h, float& s, float& v) {
  float r = std::clamp(c.r, 0.0f, 1.0f), g = std::clamp(c.g, 0.0f, 1.0f), b = std::clamp(c.b, 0.0f, 1.0f);
  float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  float d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  if (d <= 0) {
    h = 0;
    return;
  }
  if (mx == r)
    h = (g - b) / d;
  else if (mx == g)
    h = 2 + (b - r) / d;
  else
    h = 4 + (r - g) / d;
  h /= 6;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6 = -0.083, which becomes
  // 0.917.
  if (h < 0) h += 1;
}

void ColorPicker::Publish() {
  if (color_ == shown_) return;
  // Stored before the event is raised, so a listener that sets the same colour again does not set
  // off another event.
  shown_ = color_;
  onColorChanged.Invoke(world(), Value(color_));
}

void ColorPicker::SetHsva(float h, float s, float v, float a) {
  // Kept as given instead of being read back from the colour, so dragging through grey or black
  // does not lose the hue. SetColor does recompute them, and a grey resets the hue to 0.
  h_ = std::clamp(h, 0.0f, 1.0f);
  s_ = std::clamp(s, 0.0f, 1.0f);
  v_ = std::clamp(v, 0.0f, 1.0f);
  color_ = HsvToRgb(h_, s_, v_, std::clamp(a, 0.0f, 1.0f));
  Publish();
}

void ColorPicker::SetColor(Color c) {
  color_ = c;
  RgbToHsv(c, h_, s_, v_);
  Publish();
}

bool ColorPicker::UiAcceptsPointer() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(entity()).interactable;
}

void ColorPicker::PickAt(Vec2 p) {
  auto frame = UiLayout::FrameOf(entity(), world().screen());
  if (!frame) return;
  Areas a = AreasOf(frame->ScreenRect(), showAlpha);
  // The area is chosen once per press and then held, so a drag that slides off the hue bar still
  // changes the hue, clamped to its ends. A press in a gap chooses nothing and its drags are
  // ignored.
  if (dragging_ == Part::None) {
    if (a.saturationValue.Contains(p))
      dragging_ = Part::SaturationValue;
    else if (a.hue.Contains(p))
      dragging_ = Part::Hue;
    else if (showAlpha && a.alpha.Contains(p))
      dragging_ = Part::Alpha;
    else
      return;
  }
  auto n = [&](const UiRect& r) { return glm::clamp(r.Normalized(p), Vec2(0, 0), Vec2(1, 1)); };
  switch (dragging_) {
    case Part::SaturationValue: {
      Vec2 sv = n(a.saturationValue);
      SetHsva(h_, sv.x, sv.y, color_.a);
      break;
    }
    case Part::Hue:
      SetHsva(n(a.hue).y, s_, v_, color_.a);
      break;
    case Part::Alpha:
      SetHsva(h_, s_, v_, n(a.alpha).x);
      break;
    case Part::None:
      break;
  }
}

void ColorPicker::OnUiPointerDown(const UiPointerEvent& e) {
  dragging_ = Part::None;
  PickAt(e.position);
}

void ColorPicker::OnUiDrag(const UiPointerEvent& e) {
  if (dragging_ != Part::None) PickAt(e.position);
}

void ColorPicker::SyncFields() {
  // The color field is bound straight to color_, so a write through it bypasses SetColor; the
  // difference from shown_ reveals it, and SetColor then updates the hue and raises the event.
  if (color_ != shown_) SetColor(color_);
}

void ColorPicker::OnEnable() {
  RgbToHsv(color_, h_, s_, v_);
  // Marks the starting colour as already published, so enabling raises no event.
  shown_ = color_;
  world().System<UiSystem>().AddControl(this);
}

void ColorPicker::OnDisable() {
  if (UiSystem* ui = world().FindSystem<UiSystem>()) ui->RemoveControl(this);
}

void ColorPicker::Populate(UiDrawContext& ctx) const {
  const float alpha = ctx.tint.a;
  if (alpha <= 0) return;
  auto fade = [alpha](Color c) { return Color(c.r, c.g, c.b, c.a * alpha); };
  Areas a = AreasOf(ctx.rect, showAlpha);
  Mesh2D& m = ctx.mesh;
  m.SetTexture(nullptr);

  const Color pure = HsvToRgb(h_, 1, 1);
  const Color white = fade(Color::White()), hue = fade(pure);
  m.AddQuad(a.saturationValue, white, hue, hue, white);
  const Color black = fade(Color::Black()), clear = fade(Color(0, 0, 0, 0));
  // Black fading to clear over the white-to-hue quad darkens it towards the bottom; it must be
  // drawn second.
  m.AddQuad(a.saturationValue, black, black, clear, clear);

  // Between neighbouring sixths of the hue circle the colour changes linearly, so six blended
  // quads show the bar exactly.
  for (int i = 0; i < 6; ++i) {
    float y0 = static_cast<float>(i) / 6, y1 = static_cast<float>(i + 1) / 6;
    UiRect seg{a.hue.At({0, y0}), a.hue.At({1, y1})};
    Color lo = fade(HsvToRgb(y0, 1, 1)), hi = fade(HsvToRgb(y1 >= 1 ? 0.9999f : y1, 1, 1));
    m.AddQuad(seg, lo, lo, hi, hi);
  }

  const Color rgb0 = fade(Color(color_.r, color_.g, color_.b, 0)),
              rgb1 = fade(Color(color_.r, color_.g, color_.b, 1));
  if (showAlpha) {
    m.AddQuad(a.alpha, fade(Color(0.6f, 0.6f, 0.6f, 1)));
    m.AddQuad(a.alpha, rgb0, rgb1, rgb1, rgb0);
  }

  const float k = std::max(2.0f, std::min(ctx.rect.width(), ctx.rect.height()) * 0.025f);
  Vec2 sv = a.saturationValue.At({s_, v_});
  m.AddFrame({sv - Vec2(2 * k), sv + Vec2(2 * k)}, 1.5f, fade(Color::Black()));
  // Sits just inside the black frame, so the marker shows on light and dark colours alike.
  m.AddFrame({sv - Vec2(2 * k - 1.5f), sv + Vec2(2 * k - 1.5f)}, 1.5f, fade(Color::White()));
  float hy = a.hue.At({0, h_}).y;
  m.AddFrame({{a.hue.min.x - 1, hy - k}, {a.hue.max.x + 1, hy + k}}, 1.5f, fade(Color::White()));
  if (!showAlpha) return;
  float ax = a.alpha.At({color_.a, 0}).x;
  m.AddFrame({{ax - k, a.alpha.min.y - 1}, {ax + k, a.alpha.max.y + 1}}, 1.5f, fade(Color::White()));
}

void ColorPicker::Describe(Schema<ColorPicker>& s) {
  s.Field("raycastTarget", &ColorPicker::raycastTarget);
  s.Field("interactable", &ColorPicker::interactable);
  s.Field("showAlpha", &ColorPicker::showAlpha);
  s.Field("color", &ColorPicker::color_);
  s.Field("onColorChanged", &ColorPicker::onColorChanged);
  s.Op("SetColor", &ColorPicker::SetColor);
}

KC_COMPONENT(ColorPicker);

}  // namespace kc
