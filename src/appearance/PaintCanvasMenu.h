// The paint shop's four panels (body, wheel rims, windows, neon): exactly one is shown.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kc {

class Image;

class PaintCanvasMenu : public Component {
 public:
  EntityRef BodyPaintPanel;
  EntityRef RimPaintPanel;
  EntityRef WindowsPaintPanel;
  EntityRef NeonPaintPanel;
  // The four tabs' pictures in the same order (optional); the shown panel's tab is lit.
  std::vector<Ref<Image>> Tabs;
  Color TabColor{0.12f, 0.13f, 0.16f, 0.95f};
  Color ActiveTabColor{1.0f, 0.54f, 0.11f, 1};

  static void Describe(Schema<PaintCanvasMenu>& s);

  // 0 body, 1 rims, 2 windows, 3 neon; any other index changes nothing.
  void switchmenu(int switchindex);
};

}  // namespace kc
