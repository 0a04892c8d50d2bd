// The triangles of one frame's interface, in screen pixels, grouped into batches that
// share a texture and a clip rectangle. Built without OpenGL (tests read it); the
// renderer uploads and draws it.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/UiRect.h"

namespace kc {

class Texture;
class UiFont;

struct UiVertex {
  Vec2 position;
  Vec2 uv;  // texture coordinates, v grows downwards (rows top-down)
  Vec4 color;
};

struct UiBatch {
  enum class Source { White, Font, Image };
  Source source = Source::White;
  const UiFont* font = nullptr;
  std::shared_ptr<Texture> image;
  std::optional<UiRect> clip;  // screen pixels
  int first = 0;               // first vertex
  int count = 0;               // vertices (a multiple of 3)
};

class UiMesh {
 public:
  // Sets what the following triangles use.
  void SetWhite();
  void SetFont(const UiFont* font);
  void SetImage(std::shared_ptr<Texture> image);
  void SetClip(std::optional<UiRect> clip);

  // A quad; uv.min is the texture coordinate of the top-left corner, uv.max of the
  // bottom-right one.
  void AddQuad(const UiRect& r, const UiRect& uv, const Color& c);
  void AddQuad(const UiRect& r, const Color& c) { AddQuad(r, UiRect{{0, 0}, {1, 1}}, c); }
  // Corner colours: bottom-left, bottom-right, top-right, top-left.
  void AddQuad(const UiRect& r, const Color& bl, const Color& br, const Color& tr, const Color& tl);
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
  // An outline of the given thickness inside r.
  void AddFrame(const UiRect& r, float thickness, const Color& c);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiBatch>& batches() const { return batches_; }
  bool empty() const { return vertices_.empty(); }
  void Clear();

 private:
  UiBatch& Current();
  UiBatch next_;
  std::vector<UiVertex> vertices_;
  std::vector<UiBatch> batches_;
};

}  // namespace kc
