// The paint shop's four panels (body, wheel rims, windows, neon): exactly one is shown.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class PaintCanvasMenu : public Component {
 public:
  EntityRef BodyPaintPanel;
  EntityRef RimPaintPanel;
  EntityRef WindowsPaintPanel;
  EntityRef NeonPaintPanel;

  static void Describe(Schema<PaintCanvasMenu>& s);

  // 0 body, 1 rims, 2 windows, 3 neon; any other index changes nothing.
  void switchmenu(int switchindex);
};

}  // namespace kc
