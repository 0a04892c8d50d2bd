/*
 * Checks that the paint menu shows one panel at a time and colours the matching tab. The index
 * passed to switchmenu picks the panel: 0 body, 1 rims, 2 windows, 3 neon.
 */
#include "appearance/PaintCanvasMenu.h"

#include "PaintFixture.h"
#include "platform/ui/Image.h"

namespace kc::test {

TEST(PaintCanvasMenu, ShowsExactlyTheChosenPanel) {
  World w;
  Entity* canvas = w.CreateEntity("PaintCanvas");
  auto* menu = canvas->AddComponent<PaintCanvasMenu>();
  Entity* panels[4] = {w.CreateEntity("Body", canvas), w.CreateEntity("Rims", canvas),
                       w.CreateEntity("Windows", canvas), w.CreateEntity("Neon", canvas)};
  menu->BodyPaintPanel = panels[0];
  menu->RimPaintPanel = panels[1];
  menu->WindowsPaintPanel = panels[2];
  menu->NeonPaintPanel = panels[3];
  Image* tabs[4];
  // Tabs are matched to panels by position, so they must be added in the same order as the panels.
  for (auto*& t : tabs) {
    t = w.CreateEntity("Tab")->AddComponent<Image>();
    menu->Tabs.push_back(t);
  }
  w.Frame(0.02f);
  // The order ends on 1, so the rim panel is the one still open when the loop over other indices
  // checks that nothing changes.
  for (int chosen : {3, 0, 2, 1}) {
    w.CallOperation(*menu, "switchmenu", Value(chosen));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(panels[i]->activeSelf(), i == chosen) << chosen << " " << i;
      EXPECT_EQ(tabs[i]->color, i == chosen ? menu->ActiveTabColor : menu->TabColor) << chosen << " " << i;
    }
  }
  // Any other index leaves the panels and their tabs as they are.
  for (int other : {-1, 4, 99}) {
    menu->switchmenu(other);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(panels[i]->activeSelf(), i == 1) << other;
      EXPECT_EQ(tabs[i]->color == menu->ActiveTabColor, i == 1) << other;
    }
  }
}

TEST(PaintCanvasMenu, UnsetPanelsAreSkipped) {
  World w;
  auto* menu = w.CreateEntity("PaintCanvas")->AddComponent<PaintCanvasMenu>();
  Entity* neon = w.CreateEntity("Neon");
  menu->NeonPaintPanel = neon;
  // Index 0 has no panel here, yet choosing it still hides the neon panel, because the index is
  // valid.
  menu->switchmenu(0);
  EXPECT_FALSE(neon->activeSelf());
  menu->switchmenu(3);
  EXPECT_TRUE(neon->activeSelf());
}

}  // namespace kc::test
