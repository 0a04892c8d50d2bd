/*
 * Collects 2D triangles in one vertex list and divides it into batches. The setters only change
 * next_, and Current compares it with the last batch when a triangle arrives. So a setting that is
 * replaced before anything is drawn leaves no empty batch, and batches keep the drawing order.
 */
#include "platform/render/Mesh2D.h"

#include "platform/render/FontAtlas.h"
#include "platform/render/Texture.h"

namespace kc {

void Mesh2D::SetTexture(std::shared_ptr<const Texture> texture) { next_.texture = std::move(texture); }

void Mesh2D::SetFont(const FontAtlas& font) { next_.texture = font.texture(); }

void Mesh2D::SetClip(std::optional<Rect2D> clip) { next_.clip = clip; }

// Only the last batch can be extended; going back to an earlier texture starts a new one. Call it
// before adding vertices, because first is taken from the current vertex count.
Batch2D& Mesh2D::Current() {
  if (!batches_.empty()) {
    Batch2D& b = batches_.back();
    if (b.texture == next_.texture && b.clip == next_.clip) return b;
  }
  Batch2D b = next_;
  b.first = static_cast<int>(vertices_.size());
  b.count = 0;
  batches_.push_back(std::move(b));
  return batches_.back();
}

void Mesh2D::AddTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c) {
  Batch2D& batch = Current();
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
  batch.count += 3;
}

void Mesh2D::AddQuad(const Rect2D& r, const Rect2D& uv, const Color& c) {
  Vec4 col = c.ToVec4();
  // The bottom corners take uv.max.y, since v grows downwards while y grows upwards.
  Vertex2D bl{r.min, {uv.min.x, uv.max.y}, col};
  Vertex2D br{{r.max.x, r.min.y}, uv.max, col};
  Vertex2D tr{r.max, {uv.max.x, uv.min.y}, col};
  Vertex2D tl{{r.min.x, r.max.y}, uv.min, col};
  AddTriangle(bl, br, tr);
  AddTriangle(bl, tr, tl);
}

void Mesh2D::AddQuad(const Rect2D& r, const Color& bl, const Color& br, const Color& tr, const Color& tl) {
  Vertex2D vbl{r.min, {0, 1}, bl.ToVec4()};
  Vertex2D vbr{{r.max.x, r.min.y}, {1, 1}, br.ToVec4()};
  Vertex2D vtr{r.max, {1, 0}, tr.ToVec4()};
  Vertex2D vtl{{r.min.x, r.max.y}, {0, 0}, tl.ToVec4()};
  AddTriangle(vbl, vbr, vtr);
  AddTriangle(vbl, vtr, vtl);
}

void Mesh2D::AddFrame(const Rect2D& r, float t, const Color& c) {
  AddQuad({r.min, {r.max.x, r.min.y + t}}, c);
  AddQuad({{r.min.x, r.max.y - t}, r.max}, c);
  // The side strips stop t short of both ends, so no corner is covered twice, which would show
  // with a translucent colour.
  AddQuad({{r.min.x, r.min.y + t}, {r.min.x + t, r.max.y - t}}, c);
  AddQuad({{r.max.x - t, r.min.y + t}, {r.max.x, r.max.y - t}}, c);
}

void Mesh2D::AddText(const FontAtlas& font, std::string_view utf8, const Rect2D& box, float size,
                     const Color& c, float hAlign, float vAlign) {
  // The font's picture stays set afterwards; plain quads that follow need SetTexture again.
  SetFont(font);
  for (const FontAtlas::PlacedGlyph& g : font.LayoutInBox(utf8, size, box, hAlign, vAlign, false, false))
    AddQuad(g.quad, g.uv, c);
}

void Mesh2D::Clear() {
  vertices_.clear();
  batches_.clear();
  next_ = Batch2D{};
}

}  // namespace kc
