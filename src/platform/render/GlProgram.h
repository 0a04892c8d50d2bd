// One linked GLSL program with its uniform locations looked up once by name. Every
// program of the game is built here: the sources have no #version line; Build puts the
// one version line (VersionHeader) and the shared numbers of RenderKinds.h in front.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Types.h"
#include "platform/render/RenderKinds.h"

namespace kc {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; the sources have no #version line (it is added here). On failure
  // returns false and error holds the compiler's message.
  bool Build(std::string_view vertex, std::string_view fragment, std::string* error);
  // Build, or throw std::runtime_error("<what> shader: <compiler message>").
  void BuildOrThrow(std::string_view vertex, std::string_view fragment, const char* what);
  bool valid() const { return program_ != 0; }
  unsigned id() const { return program_; }
  void Use() const;

  // A uniform's location; name is a string literal (lookups are cached by its address).
  int Location(const char* name);
  void Set(const char* name, int v);
  void Set(const char* name, ShaderMode m) { Set(name, static_cast<int>(m)); }
  void Set(const char* name, float v);
  void Set(const char* name, const Vec2& v);
  void Set(const char* name, const Vec3& v);
  void Set(const char* name, const Vec4& v);
  void Set(const char* name, const Color& c) { Set(name, c.ToVec4()); }
  void Set(const char* name, const glm::mat3& m);
  void Set(const char* name, const Mat4& m);
  void SetArray(const char* name, const Vec4* v, int count);

  // "#version 330 core" on desktop, "#version 300 es" with precision lines on phones.
  static const char* VersionHeader();

 private:
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
  // The same by the name's address: callers pass string literals, so most lookups need
  // neither a string copy nor a text comparison.
  std::unordered_map<const char*, int> byAddress_;
};

}  // namespace kc
