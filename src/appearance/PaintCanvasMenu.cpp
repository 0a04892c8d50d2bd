/*
 * Switches the paint shop between its panels and recolours the tabs to match. The chosen index
 * selects both: it picks the panel to show from a fixed array, and each tab compares its own
 * position with it.
 */
#include "appearance/PaintCanvasMenu.h"

#include <array>

#include "platform/ui/Image.h"

namespace kc {

void PaintCanvasMenu::Describe(Schema<PaintCanvasMenu>& s) {
  s.Field("BodyPaintPanel", &PaintCanvasMenu::BodyPaintPanel);
  s.Field("RimPaintPanel", &PaintCanvasMenu::RimPaintPanel);
  s.Field("WindowsPaintPanel", &PaintCanvasMenu::WindowsPaintPanel);
  s.Field("NeonPaintPanel", &PaintCanvasMenu::NeonPaintPanel);
  s.Field("Tabs", &PaintCanvasMenu::Tabs);
  s.Field("TabColor", &PaintCanvasMenu::TabColor);
  s.Field("ActiveTabColor", &PaintCanvasMenu::ActiveTabColor);
  s.Op("switchmenu", &PaintCanvasMenu::switchmenu);
}
KC_COMPONENT(PaintCanvasMenu);

void PaintCanvasMenu::switchmenu(int switchindex) {
  // The panel array below has four slots and is indexed without a further check.
  if (switchindex < 0 || switchindex > 3) return;
  const std::array<Entity*, 4> panels{BodyPaintPanel.get(), RimPaintPanel.get(), WindowsPaintPanel.get(),
                                      NeonPaintPanel.get()};
  // Hide first, so a panel set in two slots ends up shown when it is the chosen one.
  for (int i = 0; i < 4; ++i)
    if (panels[i] && i != switchindex) panels[i]->SetActive(false);
  if (panels[switchindex]) panels[switchindex]->SetActive(true);
  // The loop follows the size of Tabs, so a shorter list is fine and an entry past index 3 gets
  // TabColor.
  for (size_t i = 0; i < Tabs.size(); ++i)
    if (Image* tab = Tabs[i].get()) tab->color = static_cast<int>(i) == switchindex ? ActiveTabColor : TabColor;
}

}  // namespace kc
