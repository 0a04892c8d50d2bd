// An off-screen picture the renderer draws into: a camera's image before its effects, and
// the source and destination of Component::OnRenderImage. Made by the SceneRenderer,
// which also serves Graphics::Blit for it.
#pragma once

namespace kc {

class SceneRenderer;

class RenderTexture {
 public:
  RenderTexture(SceneRenderer& owner, int width, int height, bool depth);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  unsigned framebuffer() const { return fbo_; }
  unsigned colorTexture() const { return color_; }
  SceneRenderer& renderer() const { return owner_; }
  // Set when a pass drew into it; an image effect that leaves its destination unwritten
  // passes its source on unchanged.
  bool written = false;

 private:
  SceneRenderer& owner_;
  int width_;
  int height_;
  unsigned fbo_ = 0;
  unsigned color_ = 0;
  unsigned depth_ = 0;
};

}  // namespace kc
