// The GPU side of an asset (texture or mesh): the OpenGL names it was uploaded to and the
// asset version uploaded. Names belong to one window's context; when the asset dies first,
// they go to that context's delete queue (the window deletes them with its context
// current), and when the window dies first the link just forgets them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kc {

struct GpuDeleteQueue {
  std::vector<uint32_t> textures;
  std::vector<uint32_t> buffers;
  std::vector<uint32_t> vertexArrays;
};

class GpuLink {
 public:
  GpuLink() = default;
  // Copies of an asset upload on their own.
  GpuLink(const GpuLink&) {}
  GpuLink& operator=(const GpuLink&) {
    Release();
    return *this;
  }
  ~GpuLink() { Release(); }

  void Release() {
    if (auto q = owner.lock()) {
      if (texture) q->textures.push_back(texture);
      if (vbo) q->buffers.push_back(vbo);
      if (ibo) q->buffers.push_back(ibo);
      if (vao) q->vertexArrays.push_back(vao);
    }
    owner.reset();
    texture = vbo = ibo = vao = 0;
    version = 0;
  }

  std::weak_ptr<GpuDeleteQueue> owner;
  uint32_t texture = 0;
  uint32_t vbo = 0;
  uint32_t ibo = 0;
  uint32_t vao = 0;
  uint64_t version = 0;  // asset version the names hold
  int count = 0;         // index count of a mesh
  int anisotropy = 0;    // the filter a texture was last given
};

}  // namespace kc
