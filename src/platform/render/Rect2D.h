// An axis-aligned rectangle in a 2D space with y up (screen pixels from the bottom-left,
// or canvas units): what the 2D stack and the interface lay out and draw.
#pragma once

#include <algorithm>

#include "platform/core/Types.h"

namespace kc {

struct Rect2D {
  Vec2 min{0, 0};
  Vec2 max{0, 0};

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  // Half-open, so two rects that share an edge never both hold a point.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
  // A point at normalised coordinates (0,0 bottom-left, 1,1 top-right).
  Vec2 At(Vec2 n) const { return min + n * size(); }
  // The normalised coordinates of a point.
  Vec2 Normalized(Vec2 p) const {
    Vec2 s = size();
    return {s.x != 0 ? (p.x - min.x) / s.x : 0.0f, s.y != 0 ? (p.y - min.y) / s.y : 0.0f};
  }
  Rect2D Intersect(const Rect2D& o) const {
    Rect2D r{glm::max(min, o.min), glm::min(max, o.max)};
    r.max = glm::max(r.max, r.min);
    return r;
  }
  bool operator==(const Rect2D&) const = default;
};

}  // namespace kc
