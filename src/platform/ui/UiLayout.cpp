/*
 * Computes widget rectangles by walking from the outermost canvas down the parent chain. FrameOf
 * collects the chain, starts with RootFrame and applies ChildFrame once per level, since a child's
 * anchors need its parent's finished rectangle. Nothing is cached, so each call repeats the walk.
 */
#include "platform/ui/UiLayout.h"

#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUI.h"

namespace kc {

UiFrame UiLayout::RootFrame(const Canvas& root, const Screen& screen) {
  UiFrame f;
  if (root.worldSpace()) {
    f.worldSpace = true;
    Vec2 size{100, 100}, pivot{0.5f, 0.5f};
    if (auto* rt = root.entity().GetComponent<RectTransformUI>()) {
      size = rt->sizeDelta;
      pivot = rt->pivot;
    }
    f.rect.min = -size * pivot;
    f.rect.max = f.rect.min + size;
    return f;
  }
  float sf = root.ScaleFactorFor(screen);
  f.scale = {sf, sf};
  f.rect.max = {static_cast<float>(screen.width) / sf, static_cast<float>(screen.height) / sf};
  return f;
}

UiFrame UiLayout::ChildFrame(const UiFrame& parent, const Entity& child) {
  const auto* rt = child.GetComponent<RectTransformUI>();
  if (!rt) return parent;
  const UiRect& p = parent.rect;
  Vec2 amin = p.At(rt->anchorMin);
  Vec2 amax = p.At(rt->anchorMax);
  Vec2 size = (amax - amin) + rt->sizeDelta;
  Vec3 lp = child.transform().localPosition();
  Vec2 pivotPos = amin + (amax - amin) * rt->pivot + rt->anchoredPosition + Vec2(lp.x, lp.y);
  Vec3 ls = child.transform().localScale();
  Vec2 s(ls.x, ls.y);

  // A point maps as parent.offset + parent.scale * (pivotPos + (local - pivotPos) * s); the
  // constant part becomes offset and the factor of local becomes scale. With an identity parent,
  // pivotPos 100 and s 2, offset is -100 and local 100 still lands on 100.
  UiFrame f;
  f.worldSpace = parent.worldSpace;
  f.rect.min = pivotPos - size * rt->pivot;
  f.rect.max = f.rect.min + size;
  // parent-local = pivotPos + (local - pivotPos) * s
  f.offset = parent.offset + parent.scale * (pivotPos * (Vec2(1, 1) - s));
  f.scale = parent.scale * s;
  return f;
}

std::optional<UiFrame> UiLayout::FrameOf(const Entity& e, const Screen& screen) {
  std::vector<const Entity*> chain;
  const Canvas* root = nullptr;
  size_t rootIndex = 0;
  for (const Entity* p = &e; p; p = p->parent()) {
    chain.push_back(p);
    // The walk does not stop at the first canvas, so the outermost one wins and nested canvases
    // are laid out as ordinary children.
    if (const Canvas* c = p->GetComponent<Canvas>()) {
      root = c;
      rootIndex = chain.size() - 1;
    }
  }
  if (!root) return std::nullopt;
  UiFrame f = RootFrame(*root, screen);
  for (size_t i = rootIndex; i-- > 0;) f = ChildFrame(f, *chain[i]);
  return f;
}

Vec2 UiLayout::ParentUnitsPerPixel(const Entity& e, const Screen& screen) {
  const Entity* parent = e.parent();
  if (!parent) return {1, 1};
  auto f = FrameOf(*parent, screen);
  // A zero scale has no inverse, so it gets the neutral factor.
  if (!f || f->scale.x == 0 || f->scale.y == 0) return {1, 1};
  return Vec2(1, 1) / f->scale;
}

}  // namespace kc
