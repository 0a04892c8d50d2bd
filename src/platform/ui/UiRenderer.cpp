/*
 * Draws a UiMesh with OpenGL: one shader program, one streamed vertex buffer and one draw call per
 * non-empty batch. Init builds the program, buffers and white texture and must succeed before Draw
 * does anything; Draw uploads the vertices, gets a texture for each batch from TextureFor and puts
 * back the state it saved. Font and image textures are made on first use and cached in fonts_ and
 * images_. Calls that touch OpenGL need the context used by Init to be current.
 */
#include "platform/ui/UiRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/ui/UiFont.h"
#include "platform/ui/UiMesh.h"
#include "platform/render/Texture.h"

namespace kc {
namespace {

// Kept within what OpenGL ES 3 shaders accept too.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One shader serves all sources: the white texture leaves the vertex colour as it is, while a font
// atlas, white with coverage in alpha, scales only its alpha.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
  oColor = texture(uTex, vUv) * vColor;
}
)";

GLuint Compile(GLenum kind, const char* src, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint MakeTexture(int w, int h, const uint8_t* pixels, int channels = 4) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are tightly packed. An RGB row 5 pixels wide has 15 bytes, and the default alignment of 4
  // would read it as 16 and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (channels == 3)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return t;
}

}  // namespace

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
  // The window may have destroyed the context first; then its objects are gone with it.
  if (SDL_GL_GetCurrentContext()) Release();
}

// Zeroed ids make a second call do nothing and make Draw return early through its program_ check.
// Init also uses this to clean up when it fails half-way.
void UiRenderer::Release() {
  for (auto& [k, t] : images_) glDeleteTextures(1, &t.id);
  images_.clear();
  ForgetFonts();
  if (white_) glDeleteTextures(1, &white_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
  white_ = vbo_ = vao_ = program_ = 0;
}

// The cache is keyed by the font's address alone, so a font whose atlas changed keeps its old
// texture until this is called; the next Draw that uses the font uploads it again.
void UiRenderer::ForgetFonts() {
  for (auto& [k, id] : fonts_) glDeleteTextures(1, &id);
  fonts_.clear();
}

bool UiRenderer::Init(std::string* error) {
  if (!SDL_GL_GetCurrentContext()) {
    if (error) *error = "no current OpenGL context";
    return false;
  }
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    if (error) *error = std::string("shader does not link: ") + log;
    Release();
    return false;
  }
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  uTex_ = glGetUniformLocation(program_, "uTex");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  // The vertex array remembers these offsets and the buffer bound now, so the locations must match
  // the layout numbers in the vertex shader and the types in UiVertex.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white);
  glBindTexture(GL_TEXTURE_2D, 0);
  // OpenGL holds an error flag until it is read, so one check here covers the buffer and texture
  // calls above.
  if (glGetError() != GL_NO_ERROR) {
    if (error) *error = "OpenGL refused to set up the interface's buffers";
    Release();
    return false;
  }
  return true;
}

unsigned UiRenderer::TextureFor(const UiBatch& b) {
  switch (b.source) {
    case UiBatch::Source::White:
      return white_;
    case UiBatch::Source::Font: {
      if (!b.font) return white_;
      auto it = fonts_.find(b.font);
      if (it != fonts_.end()) return it->second;
      unsigned id = MakeTexture(b.font->atlasWidth(), b.font->atlasHeight(), b.font->atlas().data());
      fonts_[b.font] = id;
      return id;
    }
    case UiBatch::Source::Image: {
      const Texture* img = b.image.get();
      // glTexImage2D reads the full picture whatever the vector holds, so an image with too little
      // data is drawn white instead of being read past its end.
      if (!img || img->width() <= 0 || img->height() <= 0 ||
          img->data().size() < static_cast<size_t>(img->width()) * static_cast<size_t>(img->height()) *
                                   static_cast<size_t>(img->channels()))
        return white_;
      ImageTexture& t = images_[img];
      // The raw pointer is only a key: a new Texture may reuse a freed address, which the owner
      // check notices, and a different version means the uploaded pixels are out of date.
      if (t.id && (t.owner.lock() != b.image || t.version != img->version())) {
        glDeleteTextures(1, &t.id);
        t.id = 0;
      }
      if (!t.id) {
        t.id = MakeTexture(img->width(), img->height(), img->data().data(), img->channels());
        t.owner = b.image;
        t.version = img->version();
      }
      return t.id;
    }
  }
  return white_;
}

void UiRenderer::Draw(const UiMesh& mesh, int width, int height) {
  if (!program_ || mesh.empty() || width <= 0 || height <= 0) return;

  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);
  const GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint viewport[4], blendFunc[4], program = 0, vao = 0, texture = 0, activeTexture = 0;
  GLboolean depthMask = GL_TRUE;
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_BLEND_SRC_RGB, &blendFunc[0]);
  glGetIntegerv(GL_BLEND_DST_RGB, &blendFunc[1]);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendFunc[2]);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &blendFunc[3]);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
  // The 2D binding belongs to a unit, so unit 0 is selected before its binding is read; at the end
  // that binding goes back before the earlier unit is selected again.
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE so that coverage adds up: 0.5 drawn over an opaque 1 stays 1, while
  // GL_SRC_ALPHA there would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(uTex_, 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const size_t bytes = mesh.vertices().size() * sizeof(UiVertex);
  // Doubling leaves room for growth: 10000 bytes reserve 20000, and later meshes up to that size
  // reuse the storage.
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), mesh.vertices().data());

  for (const UiBatch& b : mesh.batches()) {
    if (b.count <= 0) continue;
    glBindTexture(GL_TEXTURE_2D, TextureFor(b));
    if (b.clip) {
      // Rounding outwards keeps partly covered pixels: 10.3 to 20.6 becomes x 10, width 11.
      // Scissor boxes count from the bottom left like the mesh, so y is not flipped. An inverted
      // clip gets size 0, as OpenGL rejects negative sizes.
      int x0 = static_cast<int>(std::floor(b.clip->min.x)), y0 = static_cast<int>(std::floor(b.clip->min.y));
      int x1 = static_cast<int>(std::ceil(b.clip->max.x)), y1 = static_cast<int>(std::ceil(b.clip->max.y));
      glEnable(GL_SCISSOR_TEST);
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
  }

  // Pictures no image holds any more.
  for (auto it = images_.begin(); it != images_.end();) {
    // Batches share ownership of their pictures, so none drawn from this mesh can have expired
    // here.
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }

  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindVertexArray(static_cast<GLuint>(vao));
  glUseProgram(static_cast<GLuint>(program));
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
