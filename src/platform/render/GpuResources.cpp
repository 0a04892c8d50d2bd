/*
 * Creates OpenGL objects for textures and meshes on demand and keeps them in step with the asset.
 * A request first checks the asset's GpuLink: a link owned by another queue is released, one with
 * the current version is returned at once, and a stale one is uploaded again into the same names.
 * Links refer to queue_ weakly, so a dying asset leaves its names there until CollectGarbage
 * deletes them. Replacing queue_, as ReleaseAll does, makes the links that pointed to it expire
 * together. The default pictures are ordinary textures and take the same path.
 */
#include "platform/render/GpuResources.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/RenderKinds.h"
#include "platform/render/Texture.h"

namespace kc {

namespace {

std::shared_ptr<Texture> MakeDefault(DefaultTexture d) {
  switch (d) {
    case DefaultTexture::None:
    case DefaultTexture::White:
      return Texture::Solid(Color::White());
    case DefaultTexture::Black:
      return Texture::Solid(Color::Black());
    case DefaultTexture::Clear:
      return Texture::Solid(Color::Clear());
    case DefaultTexture::Grey:
      return Texture::Solid(Color(0.5f, 0.5f, 0.5f, 1));
    case DefaultTexture::Particle: {
      // A soft round spot.
      auto t = std::make_shared<Texture>(64, 64);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          // Samples at texel centres so the spot is symmetric: x = 0 gives 0.5 / 32 - 1 = -0.984
          // and x = 63 gives 0.984.
          float dx = (x + 0.5f) / 32.0f - 1, dy = (y + 0.5f) / 32.0f - 1;
          float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
          // Smoothstep softens both the centre and the rim: a = 0.5 stays 0.5, while a = 0.25
          // drops to 0.0625 * 2.5 = 0.156.
          t->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
        }
      t->wrap = Texture::Wrap::Clamp;
      return t;
    }
    case DefaultTexture::Dirt: {
      // Blotchy value noise for dirt patches.
      auto t = std::make_shared<Texture>(64, 64, Texture::Format::RGB8);
      // A fixed seed gives the same pattern on every run; the unsigned multiply below wraps by
      // definition.
      uint32_t seed = 12345;
      std::vector<float> cells(16 * 16);
      for (float& c : cells) {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so c lies in 0 to just under 1.
        c = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
      }
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          // One cell spans 4 texels: x = 6 gives fx = 1.5, so ix = 1 and tx = 0.5, halfway between
          // columns 1 and 2.
          float fx = x / 4.0f, fy = y / 4.0f;
          int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
          float tx = fx - ix, ty = fy - iy;
          // The mask wraps column or row 16 to 0, so the last texels blend into the first and the
          // picture tiles without a seam.
          auto at = [&](int i, int j) { return cells[(j & 15) * 16 + (i & 15)]; };
          float v = (at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx) * (1 - ty) +
                    (at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx) * ty;
          t->SetPixel(x, y, Color(v, v, v, 1));
        }
      return t;
    }
  }
  // A value outside the cases still gets a picture, so no slot of defaults_ is left null for
  // ReleaseAll to dereference.
  return Texture::Solid(Color::White());
}

}  // namespace

GpuResources::GpuResources() : queue_(std::make_shared<GpuDeleteQueue>()) {
  // Slot i belongs to enum value i, which lets DefaultTextureName index the array directly.
  for (size_t i = 0; i < defaults_.size(); ++i) defaults_[i] = MakeDefault(static_cast<DefaultTexture>(i));
}

// ReleaseAll issues GL deletes, so the context must still be current when this object is
// destroyed.
GpuResources::~GpuResources() { ReleaseAll(); }

// The defaults hand their names to the queue first, because CollectGarbage deletes only what is
// already queued.
void GpuResources::ReleaseAll() {
  for (auto& d : defaults_) d->gpu.Release();
  CollectGarbage();
  // Links still held by live assets see an expired owner and forget their names.
  queue_ = std::make_shared<GpuDeleteQueue>();
}

void GpuResources::CollectGarbage() {
  if (!queue_->textures.empty())
    glDeleteTextures(static_cast<GLsizei>(queue_->textures.size()), queue_->textures.data());
  if (!queue_->buffers.empty())
    glDeleteBuffers(static_cast<GLsizei>(queue_->buffers.size()), queue_->buffers.data());
  if (!queue_->vertexArrays.empty())
    glDeleteVertexArrays(static_cast<GLsizei>(queue_->vertexArrays.size()), queue_->vertexArrays.data());
  // Emptied after deletion: GL may hand the same numbers out again, and a second delete would
  // destroy the new objects.
  queue_->textures.clear();
  queue_->buffers.clear();
  queue_->vertexArrays.clear();
}

unsigned GpuResources::DefaultTextureName(DefaultTexture d) {
  return TextureName(*defaults_[static_cast<size_t>(d)]);
}

namespace {
// Whether a picture has the pixels its size says (mutableData() may have cut them short).
bool HasPixels(const Texture& t) {
  // The sizes are tested before the casts, since a negative width would turn into a huge size_t.
  return t.width() > 0 && t.height() > 0 &&
         t.data().size() >= static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) *
                                static_cast<size_t>(t.channels());
}
}  // namespace

unsigned GpuResources::TextureOrDefault(const Texture* t, DefaultTexture fallback) {
  if (t && HasPixels(*t)) return TextureName(*t);
  return DefaultTextureName(fallback == DefaultTexture::None ? DefaultTexture::White : fallback);
}

void GpuResources::SetAnisotropy(int samples) { anisotropy_ = std::max(1, samples); }

unsigned GpuResources::TextureName(const Texture& t) {
  GpuLink& g = t.gpu;
  // Names from another context mean nothing here. Release sends them to their own queue if it
  // still lives and zeroes the link, which forces a fresh upload.
  if (g.owner.lock() != queue_) g.Release();
  const bool mips = t.filter == Texture::Filter::Trilinear;
  if (g.texture && g.version == t.version()) {
    if (mips && g.anisotropy != anisotropy_) ApplyAnisotropy(g);
    return g.texture;
  }
  if (!g.texture) {
    glGenTextures(1, &g.texture);
    g.owner = queue_;
  }
  // This replaces the binding of the active unit, so callers select their unit before asking for a
  // name.
  glBindTexture(GL_TEXTURE_2D, g.texture);
  // RGB8 rows are tightly packed: a row of 5 texels is 15 bytes, and GL's default alignment of 4
  // would step 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool rgb = t.format() == Texture::Format::RGB8;
  // A picture without its pixels uploads as one transparent texel.
  if (HasPixels(t)) {
    glTexImage2D(GL_TEXTURE_2D, 0, rgb ? GL_RGB8 : GL_RGBA8, t.width(), t.height(), 0, rgb ? GL_RGB : GL_RGBA,
                 GL_UNSIGNED_BYTE, t.data().data());
  } else {
    const uint8_t clear[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
  }
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  GLint minF = t.filter == Texture::Filter::Point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  GLint magF = t.filter == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magF);
  GLint wrap = t.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.version = t.version();
  g.anisotropy = 0;
  if (mips)
    ApplyAnisotropy(g);
  else if (maxAnisotropy_ > 1)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, 1.0f);  // a filter changed
  return g.texture;
}

void GpuResources::ApplyAnisotropy(GpuLink& g) {
  if (maxAnisotropy_ == 0) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &maxAnisotropy_);
    // The value 1 means no anisotropic filtering, and being non-zero it also keeps the driver from
    // being asked again.
    if (glGetError() != GL_NO_ERROR || maxAnisotropy_ < 1) maxAnisotropy_ = 1;
  }
  glBindTexture(GL_TEXTURE_2D, g.texture);
  if (maxAnisotropy_ > 1)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY,
                    std::min(static_cast<float>(anisotropy_), maxAnisotropy_));
  // Stores the requested number, not the clamped one. With 16 asked and 8 allowed, storing 8 would
  // differ from anisotropy_ on each use and set the filter again.
  g.anisotropy = anisotropy_;
}

const GpuLink& GpuResources::MeshArrays(const Mesh& m) {
  GpuLink& g = m.gpu;
  if (g.owner.lock() != queue_) g.Release();
  if (g.vao && g.version == m.version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    g.owner = queue_;
  }
  const size_t n = m.vertices.size();
  // Interleaves 8 floats per vertex: position, normal, uv. Vertices beyond the end of normals or
  // uv get an upward normal or a zero uv.
  std::vector<float> data(n * 8);
  for (size_t i = 0; i < n; ++i) {
    const Vec3& p = m.vertices[i];
    Vec3 nn = i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0);
    Vec2 uv = i < m.uv.size() ? m.uv[i] : Vec2(0);
    float* d = &data[i * 8];
    d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = nn.x, d[4] = nn.y, d[5] = nn.z, d[6] = uv.x, d[7] = uv.y;
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be made while g.vao is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles.size() * sizeof(uint32_t)),
               m.triangles.data(), GL_STATIC_DRAW);
  // The stride is 32 bytes, with the normal at byte 12 and the uv at byte 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(Attr(VertexAttr::Position));
  glVertexAttribPointer(Attr(VertexAttr::Position), 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(Attr(VertexAttr::Normal));
  glVertexAttribPointer(Attr(VertexAttr::Normal), 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(Attr(VertexAttr::UV));
  glVertexAttribPointer(Attr(VertexAttr::UV), 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(6 * sizeof(float)));
  // Unbound so that a later element buffer binding cannot change this mesh's vertex array.
  glBindVertexArray(0);
  g.count = static_cast<int>(m.triangles.size());
  g.version = m.version();
  return g;
}

}  // namespace kc
