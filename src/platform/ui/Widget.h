// Base of everything drawn on a canvas (images, texts, the colour picker): a colour and
// whether it takes touches (raycastTarget). Only widgets are hit by pointers; a touch on
// one goes to the controls of its entity or of the nearest entity above it that has any.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/ui/UiLayout.h"

namespace kc {

class Mesh2D;
class UiSystem;

struct UiDrawContext {
  Mesh2D& mesh;  // screen pixels, y up
  UiSystem& ui;
  UiFrame frame;           // the widget's rectangle and its map to the output
  UiRect rect;             // the rectangle in output units (screen pixels)
  Color tint{1, 1, 1, 1};  // canvas groups' alpha and the control's state tint
};

class Widget : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // An extra opacity set only by code (a toggle fades its check mark with it).
  float rendererAlpha() const { return rendererAlpha_; }
  void SetRendererAlpha(float a) { rendererAlpha_ = a; }

  // Adds this widget's triangles.
  virtual void Populate(UiDrawContext& ctx) const { (void)ctx; }

  static void Describe(Schema<Widget>& s);

 private:
  float rendererAlpha_ = 1;
};

}  // namespace kc
