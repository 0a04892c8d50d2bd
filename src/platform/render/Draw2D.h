// Screen-space drawing of textured, coloured triangles in pixels (origin at the top-left,
// y down), batched by picture. The interface module draws its widgets with it after the
// 3D scene; 3D text and the debug overlay use it too.
//
//   Draw2D& d = window.draw2D();
//   d.Begin(width, height);
//   d.Quad({10, 10}, {110, 40}, {0, 0}, {1, 1}, Color::White(), picture.get());
//   d.Text(font, "Hello", {12, 36}, 24, Color::Black());
//   d.End();
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Types.h"

namespace kc {

class GpuResources;
class GlProgram;
class Texture;
class FontAtlas;

struct Vertex2D {
  Vec2 pos;  // pixels
  Vec2 uv;   // v = 0 is the picture's top row
  Color color;
};

class Draw2D {
 public:
  explicit Draw2D(GpuResources& gpu);
  ~Draw2D();
  Draw2D(const Draw2D&) = delete;
  Draw2D& operator=(const Draw2D&) = delete;

  // Starts drawing onto the current framebuffer of that size; blending on, depth off.
  void Begin(int width, int height);
  // A picture (null: plain colour) stretched over the rectangle p0 (top-left) to p1.
  void Quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Color& c, const Texture* picture);
  void Rect(Vec2 p0, Vec2 p1, const Color& c) { Quad(p0, p1, {0, 0}, {1, 1}, c, nullptr); }
  // Any triangles (three vertices each), e.g. a radial fill.
  void Triangles(std::span<const Vertex2D> vertices, const Texture* picture);
  // One line of text with its baseline at pen.y; returns its width in pixels.
  float Text(const FontAtlas& font, std::string_view utf8, Vec2 pen, float size, const Color& c);
  // Only pixels inside the rectangle are drawn until the matching PopClip (nested clips
  // intersect).
  void PushClip(Vec2 p0, Vec2 p1);
  void PopClip();
  // Draws what is pending.
  void Flush();
  void End();

  int drawCalls() const { return drawCalls_; }

 private:
  void Use(const Texture* picture);
  void ApplyClip();

  GpuResources& gpu_;
  std::unique_ptr<GlProgram> program_;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  int width_ = 0;
  int height_ = 0;
  const Texture* current_ = nullptr;
  bool hasCurrent_ = false;
  std::vector<float> pending_;
  std::vector<Vec4> clips_;
  int drawCalls_ = 0;
};

}  // namespace kc
