// The colour picker of the paint shop: a saturation/value square for the current hue, a
// hue bar beside it and an alpha bar below. Dragging in any of them changes the colour
// and raises onColorChanged with it (red, green, blue, alpha, each 0..1). Game code only
// listens; its `color` field is the starting colour (the widget's own tint is not used).
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/Widget.h"

namespace kc {

class ColorPicker : public Widget, public UiControl {
 public:
  bool interactable = true;
  // The alpha bar; a picker whose alpha nobody uses (a paint colour) leaves it out and gives
  // the square and the hue bar the whole rectangle.
  bool showAlpha = true;
  Event onColorChanged;

  const Color& currentColor() const { return color_; }
  // Sets the colour and raises the event when it changed.
  void SetColor(Color c);
  float hue() const { return h_; }  // 0..1
  float saturation() const { return s_; }
  float brightness() const { return v_; }

  // The parts of a picker occupying rect r (alpha empty without the alpha bar).
  struct Areas {
    UiRect saturationValue, hue, alpha;
  };
  static Areas AreasOf(const UiRect& r, bool withAlpha = true);
  static Color HsvToRgb(float h, float s, float v, float a = 1);
  // h, s, v in 0..1; the hue of a grey is 0.
  static void RgbToHsv(const Color& c, float& h, float& s, float& v);

  bool UiAcceptsPointer() const override;
  void OnUiPointerDown(const UiPointerEvent& e) override;
  bool UiWantsDrag() const override { return true; }
  bool UiClickNeedsPoint() const override { return true; }
  void OnUiDrag(const UiPointerEvent& e) override;
  void SyncFields() override;
  void OnEnable() override;
  void OnDisable() override;
  void Populate(UiDrawContext& ctx) const override;

  static void Describe(Schema<ColorPicker>& s);

 private:
  enum class Part { None, SaturationValue, Hue, Alpha };
  void PickAt(Vec2 screenPoint);
  void SetHsva(float h, float s, float v, float a);
  void Publish();

  Color color_ = Color::White();
  Color shown_ = Color::White();
  float h_ = 0, s_ = 0, v_ = 1;
  Part dragging_ = Part::None;
};

}  // namespace kc
