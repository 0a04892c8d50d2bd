// The one way 2D is drawn: a Mesh2D over what the current framebuffer holds, alpha
// blended, without depth, each batch with its picture (through the window's GPU copies
// of textures, sampled bilinear and clamped at the edges) and its clip rectangle. The
// window owns one (null when headless); the interface draws its canvases with it after
// the 3D scene. It leaves the OpenGL state it touches as it found it.
#pragma once

#include <cstddef>
#include <memory>

namespace kc {

class GpuResources;
class GlProgram;
class Mesh2D;

class Draw2D {
 public:
  explicit Draw2D(GpuResources& gpu);
  ~Draw2D();
  Draw2D(const Draw2D&) = delete;
  Draw2D& operator=(const Draw2D&) = delete;

  // Draws onto the current framebuffer, of that size in pixels.
  void Draw(const Mesh2D& mesh, int width, int height);
  // Draw calls of the last Draw (one per batch).
  int drawCalls() const { return drawCalls_; }

 private:
  GpuResources& gpu_;
  std::unique_ptr<GlProgram> program_;
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned sampler_ = 0;
  size_t capacity_ = 0;
  int drawCalls_ = 0;
};

}  // namespace kc
