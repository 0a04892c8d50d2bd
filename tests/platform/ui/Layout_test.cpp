// Rectangles from anchors, pivots, sizes, scales and canvas scalers.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/UiLayout.h"

namespace kc::test {
namespace {

// Asks for the frame on demand, so the tests can change a field and measure at once without
// running a frame. EXPECT_TRUE does not stop the test, so an entity without a frame yields a
// default rectangle instead of dereferencing an empty optional.
UiRect ScreenRectOf(World& w, const Entity& e) {
  auto f = UiLayout::FrameOf(e, w.screen());
  EXPECT_TRUE(f.has_value());
  return f ? f->ScreenRect() : UiRect{};
}

// Compares edge by edge, so a failure shows which side is off; `what` names the case, since many
// cases share these lines.
void ExpectRect(const UiRect& r, UiRect want, const std::string& what) {
  EXPECT_NEAR(r.min.x, want.min.x, 1e-3f) << what;
  EXPECT_NEAR(r.min.y, want.min.y, 1e-3f) << what;
  EXPECT_NEAR(r.max.x, want.max.x, 1e-3f) << what;
  EXPECT_NEAR(r.max.y, want.max.y, 1e-3f) << what;
}

using Layout = UiWorld;

// On the 800 x 600 canvas, the size is the anchors' span plus sizeDelta, and the pivot point sits
// at its place between the anchors plus the position. For "stretched offset" the width is 800 -
// 100 = 700 around x = 400, so 50 to 750, and the height is 0 + 40 from y = 20.
TEST_F(Layout, AnchorsPivotPositionAndSize) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    UiRect want;
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {{350, 250}, {450, 350}}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {{10, 10}, {790, 590}}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}, {{740, 560}, {790, 590}}},
      {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{0, 0}, {400, 600}}},
      {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {{5, 5}, {15, 15}}},
      {"stretched offset", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-100, 40}, {{50, 20}, {750, 60}}},
  };
  for (const Case& c : cases) {
    // Entities of earlier cases stay on the canvas; siblings do not affect each other's
    // rectangles.
    Entity* e = w.CreateEntity(c.what, canvasEntity);
    auto* rt = e->AddComponent<RectTransformUI>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.pos;
    rt->sizeDelta = c.size;
    ExpectRect(ScreenRectOf(w, *e), c.want, c.what);
  }
}

TEST_F(Layout, ChildrenFollowTheirParentsRectangleScaleAndPosition) {
  Entity* panel = w.CreateEntity("Panel", canvasEntity);
  auto* prt = panel->AddComponent<RectTransformUI>();
  prt->anchorMin = prt->anchorMax = prt->pivot = {0, 0};
  prt->anchoredPosition = {100, 100};
  prt->sizeDelta = {200, 100};
  Entity* right = w.CreateEntity("Right", panel);
  auto* rt = right->AddComponent<RectTransformUI>();
  // The panel spans x 100 to 300, so an anchor at 0.5 puts the left edge at 100 + 0.5 * 200 = 200.
  rt->anchorMin = {0.5f, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  Entity* plain = w.CreateEntity("Plain", right);  // no RectTransformUI: fills its parent
  ExpectRect(ScreenRectOf(w, *right), {{200, 100}, {300, 200}}, "right half");
  ExpectRect(ScreenRectOf(w, *plain), {{200, 100}, {300, 200}}, "plain child");

  // Scaling the panel about its pivot (bottom-left) scales everything inside.
  panel->transform().SetLocalScale({2, 2, 1});
  ExpectRect(ScreenRectOf(w, *panel), {{100, 100}, {500, 300}}, "scaled panel");
  // The child's left edge lies 100 from the panel's pivot, doubled to 200: 100 + 200 = 300.
  ExpectRect(ScreenRectOf(w, *right), {{300, 100}, {500, 300}}, "scaled child");

  // The transform's local position adds to the anchored position (animations move widgets).
  panel->transform().SetLocalScale({1, 1, 1});
  panel->transform().SetLocalPosition({-50, 10, 0});
  ExpectRect(ScreenRectOf(w, *right), {{150, 110}, {250, 210}}, "moved panel");

  // Without a canvas above it, an entity has no frame at all, rather than an empty one.
  EXPECT_FALSE(UiLayout::FrameOf(*w.CreateEntity("Loose"), w.screen()).has_value());
}

TEST_F(Layout, ReferenceResolutionScaler) {
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {800, 600};
  struct Case {
    int width, height;
    float match, factor;
  };
  // At 1600 x 600 the width ratio is 2 and the height ratio 1. Match 0 takes the width, 1 the
  // height, and 0.5 blends them geometrically: sqrt(2 * 1) = 1.414. At 400 x 300 both ratios are
  // 0.5, so the match has no influence.
  const Case cases[] = {
      {800, 600, 0, 1},
      {1600, 1200, 0, 2},
      {1600, 600, 0, 2},
      {1600, 600, 1, 1},
      {1600, 600, 0.5f, 1.41421356f},
      {400, 300, 0.3f, 0.5f},
  };
  Entity* box = Place("Box", {400, 300}, {100, 100});
  // Anchored to the middle with no offset, the box must stay centred at half the screen's width
  // whatever the factor.
  box->GetComponent<RectTransformUI>()->anchorMin =
      box->GetComponent<RectTransformUI>()->anchorMax = {0.5f, 0.5f};
  box->GetComponent<RectTransformUI>()->anchoredPosition = {0, 0};
  for (const Case& c : cases) {
    w.screen().width = c.width;
    w.screen().height = c.height;
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactorFor(w.screen()), c.factor, 1e-4f) << c.width << "x" << c.height;
    UiRect r = ScreenRectOf(w, *box);
    EXPECT_NEAR(r.width(), 100 * c.factor, 1e-2f);
    EXPECT_NEAR(r.center().x, c.width / 2.0f, 1e-2f);
  }
  // The screen is still 400 x 300 from the last case, yet this mode returns scaleFactor unchanged.
  canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
  canvas->scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(canvas->ScaleFactorFor(w.screen()), 1.5f);
  canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas->referenceResolution = {0, 0};  // nonsense from a scene file: no scaling
  EXPECT_FLOAT_EQ(canvas->ScaleFactorFor(w.screen()), 1.0f);
}

TEST_F(Layout, ANestedCanvasIsPartOfItsRoot) {
  Entity* inner = Place("Inner", {100, 100}, {50, 50});
  inner->AddComponent<Canvas>();
  Entity* child = Fill("Child", inner);
  // The nested canvas keeps its own 50 x 50 rectangle around (100, 100) instead of filling the
  // screen, and the child fills that.
  ExpectRect(ScreenRectOf(w, *child), {{75, 75}, {125, 125}}, "inside the nested canvas");
  EXPECT_EQ(&inner->GetComponent<Canvas>()->RootCanvas(), canvas);
}

}  // namespace
}  // namespace kc::test
