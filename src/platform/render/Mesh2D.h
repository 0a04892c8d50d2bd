// Triangles in 2D, in pixels with the origin at the bottom-left (y up), grouped into
// batches that share a picture and a clip rectangle. Built without OpenGL (tests read
// it); Draw2D draws it over the 3D picture. The interface builds one a frame; anything
// else that draws 2D (a map, an overlay) builds its own the same way.
//
//   Mesh2D m;
//   m.AddQuad({{10, 10}, {110, 40}}, Color::White());  // plain colour
//   m.SetTexture(picture);
//   m.AddQuad({{10, 50}, {110, 90}}, {{0, 0}, {1, 1}}, Color::White());
//   m.AddText(font, "Hello", {{10, 100}, {200, 130}}, 24, Color::Black());
//   window.draw2D()->Draw(m, width, height);
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Types.h"
#include "platform/render/Rect2D.h"

namespace kc {

class FontAtlas;
class Texture;

struct Vertex2D {
  Vec2 position;
  Vec2 uv;  // texture coordinates, v grows downwards (picture rows are top-down)
  Vec4 color;
};

struct Batch2D {
  std::shared_ptr<const Texture> texture;  // null: plain colour
  std::optional<Rect2D> clip;              // pixels; only what lies inside is drawn
  int first = 0;                           // first vertex
  int count = 0;                           // vertices (a multiple of 3)
};

class Mesh2D {
 public:
  // What the following triangles use.
  void SetTexture(std::shared_ptr<const Texture> texture);
  void SetFont(const FontAtlas& font);  // the font's glyph picture
  void SetClip(std::optional<Rect2D> clip);

  // A quad; uv.min is the texture coordinate of the top-left corner, uv.max of the
  // bottom-right one.
  void AddQuad(const Rect2D& r, const Rect2D& uv, const Color& c);
  void AddQuad(const Rect2D& r, const Color& c) { AddQuad(r, Rect2D{{0, 0}, {1, 1}}, c); }
  // Corner colours: bottom-left, bottom-right, top-right, top-left.
  void AddQuad(const Rect2D& r, const Color& bl, const Color& br, const Color& tr, const Color& tl);
  void AddTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c);
  // An outline of the given thickness inside r.
  void AddFrame(const Rect2D& r, float thickness, const Color& c);
  // Text of em size `size` on one line in box (hAlign, vAlign: 0 left/top .. 1
  // right/bottom); switches to the font's picture.
  void AddText(const FontAtlas& font, std::string_view utf8, const Rect2D& box, float size, const Color& c,
               float hAlign = 0, float vAlign = 0);

  const std::vector<Vertex2D>& vertices() const { return vertices_; }
  const std::vector<Batch2D>& batches() const { return batches_; }
  bool empty() const { return vertices_.empty(); }
  void Clear();

 private:
  Batch2D& Current();
  Batch2D next_;
  std::vector<Vertex2D> vertices_;
  std::vector<Batch2D> batches_;
};

}  // namespace kc
