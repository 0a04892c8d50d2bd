/*
 * Copies a mesh's vertices into one reusable vertex buffer and issues one draw call for each
 * non-empty batch. The constructor builds the program, the vertex layout and the sampler once;
 * Draw reuses them every time. Because the 3D renderer shares the context, Draw first reads the
 * state it is about to change, sets its own, and puts the saved values back at the end. All of it,
 * the destructor included, needs the OpenGL context to be current.
 */
#include "platform/render/Draw2D.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/GlProgram.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Mesh2D.h"
#include "platform/render/Texture.h"
#include "platform/render/shaders/Draw2DShaders.h"

namespace kc {

Draw2D::Draw2D(GpuResources& gpu) : gpu_(gpu), program_(std::make_unique<GlProgram>()) {
  program_->BuildOrThrow(shaders::k2DVertex, shaders::k2DFragment, "2D");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The layout is taken from Vertex2D by sizeof and offsetof, so reordering its fields is
  // harmless, but changing a field's type or component count needs the matching call below
  // changed. The vertex array records vbo_ with each attribute pointer, so the buffer must be
  // bound before these calls.
  const GLsizei stride = sizeof(Vertex2D);
  glEnableVertexAttribArray(Attr(VertexAttr::Position));
  glVertexAttribPointer(Attr(VertexAttr::Position), 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(Attr(VertexAttr::UV));
  glVertexAttribPointer(Attr(VertexAttr::UV), 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(Attr(VertexAttr::Color));
  glVertexAttribPointer(Attr(VertexAttr::Color), 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex2D, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Pictures are shared with materials, whose wrap and mipmaps do not suit the interface:
  // a sampler of its own reads every picture bilinear from its full-size level, clamped.
  glGenSamplers(1, &sampler_);
  glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Draw2D::~Draw2D() {
  glDeleteSamplers(1, &sampler_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void Draw2D::Draw(const Mesh2D& mesh, int width, int height) {
  // Reset ahead of the early return, so that a skipped Draw reports 0 calls and not the count of
  // the one before.
  drawCalls_ = 0;
  if (mesh.empty() || width <= 0 || height <= 0) return;

  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);
  const GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint viewport[4], blendFunc[4], program = 0, vao = 0, texture = 0, activeTexture = 0, sampler = 0;
  GLboolean depthMask = GL_TRUE;
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_BLEND_SRC_RGB, &blendFunc[0]);
  glGetIntegerv(GL_BLEND_DST_RGB, &blendFunc[1]);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendFunc[2]);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &blendFunc[3]);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
  // The active unit is saved before switching to unit 0; the texture and sampler queries after the
  // switch then read the bindings of unit 0, the one this method overwrites.
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor, so coverage adds up properly in the target: 0.5 drawn over
  // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_->Use();
  program_->Set("uScreen", Vec2(static_cast<float>(width), static_cast<float>(height)));
  program_->Set("uMainTex", 0);
  glBindSampler(0, sampler_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = mesh.vertices().size() * sizeof(Vertex2D);
  // Storage grows to twice the need and does not shrink: 1000 bytes allocate 2000, and a later
  // mesh of 1800 bytes fits without a new allocation. capacity_ must stay equal to the buffer's
  // real size, or the upload below would run past its end.
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mesh.vertices().data());

  for (const Batch2D& b : mesh.batches()) {
    if (b.count <= 0) continue;
    glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(b.texture.get(), DefaultTexture::White));
    if (b.clip) {
      // Rounded outwards so that partly covered pixels are kept: 10.4 to 20.2 becomes 10 to 21, a
      // width of 11. An inverted clip gets size 0 and shows nothing, since glScissor rejects
      // negative sizes.
      int x0 = static_cast<int>(std::floor(b.clip->min.x)), y0 = static_cast<int>(std::floor(b.clip->min.y));
      int x1 = static_cast<int>(std::ceil(b.clip->max.x)), y1 = static_cast<int>(std::ceil(b.clip->max.y));
      glEnable(GL_SCISSOR_TEST);
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      // Needed for each batch without a clip, or it would inherit the rectangle of the batch
      // before it.
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++drawCalls_;
  }

  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindVertexArray(static_cast<GLuint>(vao));
  glUseProgram(static_cast<GLuint>(program));
  // glBindTexture acts on the active unit, so the old texture goes back while unit 0 is still
  // active; the caller's unit is selected only after that.
  glBindSampler(0, static_cast<GLuint>(sampler));
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glActiveTexture(static_cast<GLenum>(activeTexture));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glBlendFuncSeparate(static_cast<GLenum>(blendFunc[0]), static_cast<GLenum>(blendFunc[1]),
                      static_cast<GLenum>(blendFunc[2]), static_cast<GLenum>(blendFunc[3]));
  glDepthMask(depthMask);
  auto restore = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
  restore(GL_DEPTH_TEST, depth);
  restore(GL_CULL_FACE, cull);
  restore(GL_BLEND, blend);
  restore(GL_SCISSOR_TEST, scissor);
}

}  // namespace kc
