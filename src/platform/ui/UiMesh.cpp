/*
 * Collects triangles in drawing order and starts a new batch only when the texture source or the
 * clip changes. The setters merely alter next_; Current compares it with the last batch when a
 * triangle arrives, so a state that draws nothing leaves no batch behind. Clear also resets next_,
 * and with it the clip.
 */
#include "platform/ui/UiMesh.h"

#include "platform/render/Texture.h"

namespace kc {

void UiMesh::SetWhite() {
  next_.source = UiBatch::Source::White;
  next_.font = nullptr;
  next_.image.reset();
}

void UiMesh::SetFont(const UiFont* font) {
  next_.source = UiBatch::Source::Font;
  next_.font = font;
  next_.image.reset();
}

void UiMesh::SetImage(std::shared_ptr<Texture> image) {
  if (!image) {
    SetWhite();
    return;
  }
  next_.source = UiBatch::Source::Image;
  next_.font = nullptr;
  next_.image = std::move(image);
}

void UiMesh::SetClip(std::optional<UiRect> clip) { next_.clip = clip; }

UiBatch& UiMesh::Current() {
  if (!batches_.empty()) {
    UiBatch& b = batches_.back();
    if (b.source == next_.source && b.font == next_.font && b.image == next_.image && b.clip == next_.clip)
      return b;
  }
  UiBatch b = next_;
  b.first = static_cast<int>(vertices_.size());
  b.count = 0;
  batches_.push_back(std::move(b));
  return batches_.back();
}

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  // Must come before the vertices are pushed: a new batch takes the present vertex count as its
  // first.
  UiBatch& batch = Current();
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  batch.count += 3;
}

void UiMesh::AddQuad(const UiRect& r, const UiRect& uv, const Color& c) {
  Vec4 col = c.ToVec4();
  // Positions run upwards and v runs downwards, so the bottom corners take uv.max.y and the top
  // ones uv.min.y.
  UiVertex bl{r.min, {uv.min.x, uv.max.y}, col};
  UiVertex br{{r.max.x, r.min.y}, uv.max, col};
  UiVertex tr{r.max, {uv.max.x, uv.min.y}, col};
  UiVertex tl{{r.min.x, r.max.y}, uv.min, col};
  AddTriangle(bl, br, tr);
  AddTriangle(bl, tr, tl);
}

void UiMesh::AddQuad(const UiRect& r, const Color& bl, const Color& br, const Color& tr, const Color& tl) {
  UiVertex vbl{r.min, {0, 1}, bl.ToVec4()};
  UiVertex vbr{{r.max.x, r.min.y}, {1, 1}, br.ToVec4()};
  UiVertex vtr{r.max, {1, 0}, tr.ToVec4()};
  UiVertex vtl{{r.min.x, r.max.y}, {0, 0}, tl.ToVec4()};
  AddTriangle(vbl, vbr, vtr);
  AddTriangle(vbl, vtr, vtl);
}

// The side bars stop short of the top and bottom bars, so a translucent colour is not blended
// twice in the corners.
void UiMesh::AddFrame(const UiRect& r, float t, const Color& c) {
  AddQuad({r.min, {r.max.x, r.min.y + t}}, c);
  AddQuad({{r.min.x, r.max.y - t}, r.max}, c);
  AddQuad({{r.min.x, r.min.y + t}, {r.min.x + t, r.max.y - t}}, c);
  AddQuad({{r.max.x - t, r.min.y + t}, {r.max.x, r.max.y - t}}, c);
}

void UiMesh::Clear() {
  vertices_.clear();
  batches_.clear();
  next_ = UiBatch{};
}

}  // namespace kc
