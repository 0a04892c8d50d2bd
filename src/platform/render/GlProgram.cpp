/*
 * Compiles and links a vertex and fragment shader pair into an OpenGL program and sets its
 * uniforms by name. Build puts a version header and shared defines before each source and swaps
 * the new program in only once it has linked. Uniform locations are looked up on first use and
 * cached until the next successful Build. The setters write to whichever program is current, so
 * Use must come before them.
 */
#include "platform/render/GlProgram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace kc {

namespace {
unsigned Compile(GLenum type, std::string_view src, std::string* error) {
  // The version header goes first because GLSL allows only comments and white space before
  // #version.
  std::string full = std::string(GlProgram::VersionHeader()) + GlslDefines() + std::string(src);
  GLuint s = glCreateShader(type);
  const char* text = full.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one character, since a driver may report a log length of 0.
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error) *error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

const char* GlProgram::VersionHeader() {
#if defined(__ANDROID__)
  // GLSL ES gives fragment shaders no default float precision, and sampler2DShadow none in any
  // stage, so shaders that name none would not compile without these lines.
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
  return "#version 330 core\n";
#endif
}

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view vertex, std::string_view fragment, std::string* error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // A shader deleted while attached lives on until its program is deleted, so neither path below
  // has to free them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    glGetProgramInfoLog(p, len, nullptr, log.data());
    if (error) *error = "link: " + log;
    glDeleteProgram(p);
    return false;
  }
  // Reached only after a successful link: a failed Build leaves the old program and its cached
  // locations in use. Locations belong to one program, so both caches are emptied with it.
  if (program_) glDeleteProgram(program_);
  program_ = p;
  locations_.clear();
  byAddress_.clear();
  return true;
}

void GlProgram::BuildOrThrow(std::string_view vertex, std::string_view fragment, const char* what) {
  std::string error;
  if (!Build(vertex, fragment, &error)) throw std::runtime_error(std::string(what) + " shader: " + error);
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Location(const char* name) {
  if (auto fast = byAddress_.find(name); fast != byAddress_.end()) return fast->second;
  int loc;
  if (auto it = locations_.find(name); it != locations_.end()) {
    loc = it->second;
  } else {
    // A name the program has no active uniform for gives -1, which is cached too; glUniform calls
    // silently ignore that location.
    loc = glGetUniformLocation(program_, name);
    locations_.emplace(name, loc);
  }
  byAddress_.emplace(name, loc);
  return loc;
}

void GlProgram::Set(const char* name, int v) { glUniform1i(Location(name), v); }
void GlProgram::Set(const char* name, float v) { glUniform1f(Location(name), v); }
void GlProgram::Set(const char* name, const Vec2& v) { glUniform2f(Location(name), v.x, v.y); }
void GlProgram::Set(const char* name, const Vec3& v) { glUniform3f(Location(name), v.x, v.y, v.z); }
void GlProgram::Set(const char* name, const Vec4& v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
void GlProgram::Set(const char* name, const glm::mat3& m) {
  // GL_FALSE means no transposing: glm stores matrices by column, as OpenGL expects.
  glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* name, const Mat4& m) {
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::SetArray(const char* name, const Vec4* v, int count) {
  glUniform4fv(Location(name), count, glm::value_ptr(v[0]));
}

}  // namespace kc
