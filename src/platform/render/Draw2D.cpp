#include "platform/render/Draw2D.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/render/FontAtlas.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Texture.h"
#include "platform/render/shaders/SceneShaders.h"

namespace kc {

namespace {
constexpr int kFloatsPerVertex = 8;
}

Draw2D::Draw2D(GpuResources& gpu) : gpu_(gpu), program_(std::make_unique<GlProgram>()) {
  std::string error;
  if (!program_->Build(shaders::k2DVertex, shaders::k2DFragment, &error))
    throw std::runtime_error("2D shader: " + error);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
}

Draw2D::~Draw2D() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void Draw2D::Begin(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pending_.clear();
  clips_.clear();
  hasCurrent_ = false;
  drawCalls_ = 0;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_SCISSOR_TEST);
}

void Draw2D::Use(const Texture* picture) {
  if (hasCurrent_ && picture == current_) return;
  Flush();
  current_ = picture;
  hasCurrent_ = true;
}

void Draw2D::Quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Color& c, const Texture* picture) {
  Vertex2D v[6] = {{p0, uv0, c}, {{p1.x, p0.y}, {uv1.x, uv0.y}, c}, {p1, uv1, c},
                   {p0, uv0, c}, {p1, uv1, c},                     {{p0.x, p1.y}, {uv0.x, uv1.y}, c}};
  Triangles(v, picture);
}

void Draw2D::Triangles(std::span<const Vertex2D> vertices, const Texture* picture) {
  Use(picture);
  for (const Vertex2D& v : vertices)
    pending_.insert(pending_.end(), {v.pos.x, v.pos.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a});
}

float Draw2D::Text(const FontAtlas& font, std::string_view utf8, Vec2 pen, float size, const Color& c) {
  std::vector<FontAtlas::Quad> quads;
  float w = font.Layout(utf8, size, pen, &quads);
  for (const FontAtlas::Quad& q : quads) Quad(q.p0, q.p1, q.uv0, q.uv1, c, font.texture().get());
  return w;
}

void Draw2D::PushClip(Vec2 p0, Vec2 p1) {
  Flush();
  Vec4 r(p0.x, p0.y, p1.x, p1.y);
  if (!clips_.empty()) {
    const Vec4& o = clips_.back();
    r = Vec4(std::max(r.x, o.x), std::max(r.y, o.y), std::min(r.z, o.z), std::min(r.w, o.w));
  }
  clips_.push_back(r);
}

void Draw2D::PopClip() {
  Flush();
  if (!clips_.empty()) clips_.pop_back();
}

void Draw2D::ApplyClip() {
  if (clips_.empty()) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  const Vec4& r = clips_.back();
  int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.z));
  int y0 = static_cast<int>(std::floor(r.y)), y1 = static_cast<int>(std::ceil(r.w));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, height_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void Draw2D::Flush() {
  if (pending_.empty()) return;
  program_->Use();
  program_->Set("uScreen", Vec2(width_, height_));
  program_->Set("uMainTex", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(current_, DefaultTexture::White));
  ApplyClip();
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pending_.size() * sizeof(float)), pending_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(pending_.size() / kFloatsPerVertex));
  glBindVertexArray(0);
  pending_.clear();
  ++drawCalls_;
}

void Draw2D::End() {
  Flush();
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace kc
