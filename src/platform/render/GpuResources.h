// GPU copies of textures and meshes for one OpenGL context, made on first use and
// refreshed when the asset's version changes. The 3D renderer and Draw2D share them.
// Everything here needs the window's context current.
#pragma once

#include <array>
#include <memory>

#include "platform/render/GpuLink.h"
#include "platform/render/Shader.h"

namespace kc {

class Texture;
class Mesh;

class GpuResources {
 public:
  GpuResources();
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  // The GL texture name of a picture, uploading it when new or changed.
  unsigned TextureName(const Texture& t);
  // A texture property's picture, or the shader's default when it has none.
  unsigned TextureOrDefault(const Texture* t, DefaultTexture fallback);
  unsigned DefaultTextureName(DefaultTexture d);
  // The vertex array of a mesh (position, normal and uv slots of RenderKinds.h) and its
  // index count.
  const GpuLink& MeshArrays(const Mesh& m);

  // Mipmapped textures filter with up to this many samples along a slanted view (1: plain
  // trilinear); textures take it when next used.
  void SetAnisotropy(int samples);
  int anisotropy() const { return anisotropy_; }

  // Deletes the names of assets that died since the last call.
  void CollectGarbage();
  // Forgets every upload (the context is going away).
  void ReleaseAll();

 private:
  void ApplyAnisotropy(GpuLink& g);

  std::shared_ptr<GpuDeleteQueue> queue_;
  int anisotropy_ = 1;
  float maxAnisotropy_ = 0;  // what the driver allows (0: not asked yet)
  std::array<std::shared_ptr<Texture>, 7> defaults_;
};

}  // namespace kc
