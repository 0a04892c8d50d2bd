// The numbers the C++ renderer and the GLSL programs must agree on, written once: render
// queues, draw kinds, shader modes and vertex attribute slots. Each list below is an
// X-macro X(CppName, GLSL_NAME, value); the C++ enums are made from it, and GlslDefines()
// turns the same lists into "#define GLSL_NAME value" lines that every program gets after
// its version line, so a shader's mode numbers cannot drift from the code that sets them.
//
//   GLSL:  if (uMode == MODE_CAR_PAINT) ...          layout(location = ATTR_UV) in vec2 aUV;
//   C++:   p.Set("uMode", ShaderMode::CarPaint);     glVertexAttribPointer(Attr(VertexAttr::UV), ...)
//
// A new shader mode (water, say) is one line here, one branch in its program's GLSL and
// one case in ModeOf (SceneRenderer's material table).
#pragma once

#include <string>

namespace kc {

// Render queues: lower draws first. From FirstTransparent on, things draw after the
// opaque ones, back to front, without writing depth.
#define KC_RENDER_QUEUES(X)                          \
  X(Background, QUEUE_BACKGROUND, 1000)              \
  X(Geometry, QUEUE_GEOMETRY, 2000)                  \
  X(FirstTransparent, QUEUE_FIRST_TRANSPARENT, 2500) \
  X(Transparent, QUEUE_TRANSPARENT, 3000)

// What a frame's item is, for sorting and for the generated-geometry program.
#define KC_DRAW_KINDS(X)            \
  X(Mesh, DRAW_MESH, 0)             \
  X(Billboards, DRAW_BILLBOARDS, 1) \
  X(Line, DRAW_LINE, 2)             \
  X(Text, DRAW_TEXT, 3)

// The uMode of the programs. Numbers are unique across programs, so that a mode set on
// the wrong program never matches by accident: 0.. the lit program, 10.. the unlit one,
// 20.. the generated geometry (particles, lines, 3D text).
#define KC_SHADER_MODES(X)                  \
  X(Standard, MODE_STANDARD, 0)             \
  X(CarPaint, MODE_CAR_PAINT, 1)            \
  X(Glass, MODE_GLASS, 2)                   \
  X(Road, MODE_ROAD, 3)                     \
  X(Glow, MODE_GLOW, 4)                     \
  X(Unlit, MODE_UNLIT, 10)                  \
  X(Error, MODE_ERROR, 11)                  \
  X(Stars, MODE_STARS, 12)                  \
  X(UnlitAdditive, MODE_UNLIT_ADDITIVE, 13) \
  X(Particle, MODE_PARTICLE, 20)            \
  X(Line, MODE_LINE, 21)                    \
  X(Text, MODE_TEXT, 22)

// Vertex attribute slots shared by every vertex layout (meshes, generated geometry, 2D).
// An instanced model matrix takes four slots, one per column (GLSL 3.30 wants a plain
// number in a layout qualifier, so each column has its own name).
#define KC_VERTEX_ATTRIBUTES(X)               \
  X(Position, ATTR_POSITION, 0)               \
  X(Normal, ATTR_NORMAL, 1)                   \
  X(UV, ATTR_UV, 2)                           \
  X(Color, ATTR_COLOR, 3)                     \
  X(InstanceModel0, ATTR_INSTANCE_MODEL_0, 4) \
  X(InstanceModel1, ATTR_INSTANCE_MODEL_1, 5) \
  X(InstanceModel2, ATTR_INSTANCE_MODEL_2, 6) \
  X(InstanceModel3, ATTR_INSTANCE_MODEL_3, 7)

#define KC_RENDER_ENUM_ENTRY(cpp, glsl, value) cpp = value,
enum class RenderQueue : int { KC_RENDER_QUEUES(KC_RENDER_ENUM_ENTRY) };
enum class DrawKind : int { KC_DRAW_KINDS(KC_RENDER_ENUM_ENTRY) };
enum class ShaderMode : int { KC_SHADER_MODES(KC_RENDER_ENUM_ENTRY) };
enum class VertexAttr : unsigned { KC_VERTEX_ATTRIBUTES(KC_RENDER_ENUM_ENTRY) };
#undef KC_RENDER_ENUM_ENTRY

constexpr int Queue(RenderQueue q) { return static_cast<int>(q); }
constexpr unsigned Attr(VertexAttr a) { return static_cast<unsigned>(a); }

// The shader program that draws a mode.
enum class SceneProgram { Lit, Unlit, Dynamic };
constexpr SceneProgram ProgramOf(ShaderMode m) {
  return static_cast<int>(m) < 10   ? SceneProgram::Lit
         : static_cast<int>(m) < 20 ? SceneProgram::Unlit
                                    : SceneProgram::Dynamic;
}

// "#define QUEUE_GEOMETRY 2000\n..." for every list above.
const std::string& GlslDefines();

}  // namespace kc
