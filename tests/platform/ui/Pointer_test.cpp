// Presses and clicks: what a pointer hits, canvas groups, filters, bubbling to controls,
// and the console's `click`.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace kc::test {
namespace {

class Pointer : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    target = w.CreateEntity("Target")->AddComponent<Clicks>();
  }
  // An image with a button bound to Target's Clicks.Add(n).
  Button* MakeButton(const std::string& name, Vec2 centre, int n, Entity* parent = nullptr) {
    Entity* e = Place(name, centre, {100, 50}, parent);
    e->AddComponent<Image>();
    auto* b = e->AddComponent<Button>();
    b->onClick.bindings.push_back(Bind(&target->entity(), "Clicks", "Add", n));
    return b;
  }
  Clicks* target = nullptr;
};

TEST_F(Pointer, AClickRunsTheButtonsBoundOperationsByName) {
  Button* b = MakeButton("Play", {400, 300}, 1);
  b->onClick.bindings.push_back(Bind(&target->entity(), "Clicks", "Count"));
  ClickAt({400, 300});
  EXPECT_EQ(target->added, 1);
  EXPECT_EQ(target->count, 1);
  // Pressing is not clicking: the release makes the click.
  MouseDown({420, 310});
  EXPECT_EQ(target->added, 1);
  EXPECT_TRUE(ui().IsPressed(b->entity()));
  MouseUp({420, 310});
  EXPECT_EQ(target->added, 2);
  // Released elsewhere, or pressed elsewhere and released on it: no click.
  MouseDown({400, 300});
  MouseUp({700, 100});
  MouseDown({700, 100});
  MouseUp({400, 300});
  EXPECT_EQ(target->added, 2);
  // A finger's tap clicks too.
  input().InjectTouch(0, TouchPhase::Began, {390, 290});
  input().InjectTouch(0, TouchPhase::Ended, {390, 290});
  Frame();
  Frame();
  EXPECT_EQ(target->added, 3);
}

TEST_F(Pointer, ConsoleClickAndClickActionsFromCode) {
  Button* b = MakeButton("Play", {400, 300}, 5);
  EXPECT_EQ(Run("click /Canvas/Play"), R"({"ok":true,"clicked":true})");
  EXPECT_EQ(target->added, 5);
  b->interactable = false;
  EXPECT_EQ(Run("click /Canvas/Play"), R"({"ok":true,"clicked":false})");
  ClickAt({400, 300});
  EXPECT_EQ(target->added, 5);
  // Code runs the click actions whatever the state.
  b->RunClickActions();
  EXPECT_EQ(target->added, 10);
  EXPECT_EQ(Run("call /Canvas/Play Button.RunClickActions"), R"({"ok":true})");
  EXPECT_EQ(target->added, 15);
  // Not an interface object: not this command's business.
  EXPECT_NE(Run("click /Target").find("nothing there answers it"), std::string::npos);
  EXPECT_NE(Run("click /Nowhere").find("no object at /Nowhere"), std::string::npos);
}

TEST_F(Pointer, CanvasGroupsDecideWhetherButtonsBelowThemTakeClicks) {
  struct Case {
    const char* what;
    float alpha;
    bool blocksRaycasts, interactable;
    bool clicked;        // the button in the group
    bool passesThrough;  // the click reaches what lies beneath
  };
  const Case cases[] = {
      {"shown", 1, true, true, true, false},
      {"hidden but touchable", 0, true, true, true, false},
      {"not touchable", 1, false, true, false, true},
      {"not interactable", 1, true, false, false, false},
      {"hidden and not touchable", 0, false, false, false, true},
  };
  // Beneath the group: a plain image whose component hears pointer clicks.
  Entity* back = Place("Back", {400, 300}, {400, 400});
  back->AddComponent<Image>();
  auto* backClicks = back->AddComponent<Clicks>();
  Entity* group = Fill("Group", canvasEntity);
  auto* cg = group->AddComponent<CanvasGroup>();
  Entity* inner = Fill("Inner", group);  // the group's rule reaches down the branch
  MakeButton("Button", {400, 300}, 1, inner);
  for (const Case& c : cases) {
    cg->alpha = c.alpha;
    cg->blocksRaycasts = c.blocksRaycasts;
    cg->interactable = c.interactable;
    int before = target->added, backBefore = backClicks->pointerClicks;
    ClickAt({400, 300});
    EXPECT_EQ(target->added - before, c.clicked ? 1 : 0) << c.what;
    EXPECT_EQ(backClicks->pointerClicks - backBefore, c.passesThrough ? 1 : 0) << c.what;
    std::string want = std::string(R"({"ok":true,"clicked":)") + (c.clicked ? "true" : "false") + "}";
    EXPECT_EQ(Run("click /Canvas/Group/Inner/Button"), want) << c.what;
  }
  // A group that ignores its parents decides alone.
  cg->interactable = false;
  auto* own = inner->AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  int before = target->added;
  ClickAt({400, 300});
  EXPECT_EQ(target->added, before + 1);
}

TEST_F(Pointer, TheTopmostWidgetTakesTheClick) {
  MakeButton("Under", {400, 300}, 1);
  Button* over = MakeButton("Over", {420, 300}, 10);  // later sibling: drawn on top
  ClickAt({410, 300});
  EXPECT_EQ(target->added, 10);
  ClickAt({360, 300});  // only the lower one is there
  EXPECT_EQ(target->added, 11);

  // A widget that is no raycast target lets the touch through.
  over->GetComponent<Image>()->raycastTarget = false;
  ClickAt({410, 300});
  EXPECT_EQ(target->added, 12);
  over->GetComponent<Image>()->raycastTarget = true;

  // A filter that refuses touches does too.
  auto* filter = over->entity().AddComponent<RefuseTouches>();
  ClickAt({410, 300});
  EXPECT_EQ(target->added, 13);
  filter->refuse = false;
  ClickAt({410, 300});
  EXPECT_EQ(target->added, 23);

  // A canvas with a higher sorting order is above, whatever the creation order.
  Entity* popupRoot = w.CreateEntity("Popup");
  popupRoot->AddComponent<Canvas>()->sortingOrder = 5;
  MakeButton("PopupButton", {400, 300}, 100, popupRoot);
  canvas->sortingOrder = 10;
  ClickAt({410, 300});
  EXPECT_EQ(target->added, 33);
  canvas->sortingOrder = 0;
  ClickAt({410, 300});
  EXPECT_EQ(target->added, 133);
  // An inactive object takes nothing.
  popupRoot->SetActive(false);
  ClickAt({410, 300});
  EXPECT_EQ(target->added, 143);
}

TEST_F(Pointer, ClicksOnALabelReachTheButtonAboveIt) {
  Button* b = MakeButton("Button", {400, 300}, 1);
  Entity* label = Fill("Label", &b->entity());
  label->AddComponent<Text>()->text = "Buy";
  ClickAt({400, 300});
  EXPECT_EQ(target->added, 1);
  // The button's entity is the one whose components hear OnPointerClick.
  auto* onButton = b->entity().AddComponent<Clicks>();
  ClickAt({400, 300});
  EXPECT_EQ(onButton->pointerClicks, 1);
}

TEST_F(Pointer, AnElementWithoutControlsHearsPointerClicks) {
  // Like a component that loads a scene when its picture is clicked.
  Entity* pic = Place("Level", {200, 200}, {100, 100});
  pic->AddComponent<Image>();
  auto* c = pic->AddComponent<Clicks>();
  Fill("Caption", pic)->AddComponent<Text>()->text = "Level 1";
  ClickAt({200, 200});
  EXPECT_EQ(c->pointerClicks, 1);
  EXPECT_EQ(Run("click /Canvas/Level"), R"({"ok":true,"clicked":true})");
  EXPECT_EQ(c->pointerClicks, 2);
  // Hits do not travel past the canvas into the objects that carry it.
  Entity* car = w.CreateEntity("Car");
  auto* carClicks = car->AddComponent<Clicks>();
  Entity* carCanvas = w.CreateEntity("CarCanvas", car);
  carCanvas->AddComponent<Canvas>()->sortingOrder = 1;
  Place("Pad", {600, 100}, {50, 50}, carCanvas)->AddComponent<Image>();
  ClickAt({600, 100});
  EXPECT_EQ(carClicks->pointerClicks, 0);
}

TEST_F(Pointer, DraggingAListScrollsItInsteadOfClicking) {
  Entity* view = Place("List", {400, 300}, {200, 200});
  view->AddComponent<Image>();
  view->AddComponent<RectMask2D>();
  auto* scroll = view->AddComponent<ScrollRect>();
  Entity* content = w.CreateEntity("Content", view);
  auto* crt = content->AddComponent<RectTransformUI>();
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 600};  // three screens of rows
  scroll->content = content;
  scroll->horizontal = false;
  Button* row = MakeButton("Row", {100, -25}, 1, content);
  row->GetComponent<RectTransformUI>()->anchorMin = row->GetComponent<RectTransformUI>()->anchorMax = {0, 1};

  // Rows inside the list still click.
  ClickAt({400, 375});
  EXPECT_EQ(target->added, 1);
  // A drag beyond the threshold moves the content and cancels the click.
  MouseDown({400, 375});
  MouseTo({400, 380});
  EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 0);  // under the threshold
  MouseTo({400, 435});
  EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 60);
  MouseUp({400, 435});
  EXPECT_EQ(target->added, 1);
  // Dragging past the end stops at the last row.
  MouseDown({400, 300});
  MouseTo({400, 900});
  MouseUp({400, 900});
  EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 400);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  // The wheel scrolls up again; beyond the start it stops at 0.
  scroll->scrollSensitivity = 100;
  input().InjectMouseMove({400, 300});
  input().InjectWheel({0, 1});
  Frame();
  EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 300);
  input().InjectWheel({0, 10});
  Frame();
  EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 0);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  // Clipped: a row scrolled out of the viewport is not clickable there.
  scroll->ScrollBy({0, 100});
  ClickAt({400, 450});  // where the row now is, above the list
  EXPECT_EQ(target->added, 1);
}

TEST(CanvasGroupEffect, GroupsCombineDownTheBranch) {
  World w;
  Entity* a = w.CreateEntity("A");
  Entity* b = w.CreateEntity("B", a);
  Entity* c = w.CreateEntity("C", b);
  auto* ga = a->AddComponent<CanvasGroup>();
  auto* gb = b->AddComponent<CanvasGroup>();
  ga->alpha = 0.5f;
  gb->alpha = 0.5f;
  gb->blocksRaycasts = false;
  auto fx = CanvasGroup::EffectOn(*c);
  EXPECT_FLOAT_EQ(fx.alpha, 0.25f);
  EXPECT_FALSE(fx.blocksRaycasts);
  EXPECT_TRUE(fx.interactable);
  gb->SetEnabled(false);  // a disabled group has no say
  fx = CanvasGroup::EffectOn(*c);
  EXPECT_FLOAT_EQ(fx.alpha, 0.5f);
  EXPECT_TRUE(fx.blocksRaycasts);
  gb->SetEnabled(true);
  gb->ignoreParentGroups = true;
  ga->interactable = false;
  fx = CanvasGroup::EffectOn(*c);
  EXPECT_FLOAT_EQ(fx.alpha, 0.5f);
  EXPECT_TRUE(fx.interactable);
  ga->alpha = 7;  // out of range from a file: clamped
  EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(*a).alpha, 1);
}

}  // namespace
}  // namespace kc::test
