// Draws an interface mesh with OpenGL 3.3 core on the current context: one small shader,
// one vertex buffer, the font atlases and the images' pictures as textures. Needs a
// current context for its whole life; it leaves depth test, culling, blending, scissor
// and the viewport as it found them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace kc {

class UiMesh;
struct UiBatch;
class UiFont;
class Texture;

class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(std::string* error);
  void Draw(const UiMesh& mesh, int width, int height);
  // Drops the font textures (the fonts were replaced).
  void ForgetFonts();

 private:
  unsigned TextureFor(const UiBatch& b);
  void Release();

  struct ImageTexture {
    unsigned id = 0;
    std::weak_ptr<Texture> owner;
    uint64_t version = 0;
  };
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
  int uScreen_ = -1, uTex_ = -1;
  size_t capacity_ = 0;
  std::unordered_map<const Texture*, ImageTexture> images_;
  std::unordered_map<const UiFont*, unsigned> fonts_;
};

}  // namespace kc
