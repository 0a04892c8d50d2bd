/*
 * Checks at compile time that modes and attribute slots fit the code's assumptions, and builds the
 * GLSL define text from the shared lists.
 */
#include "platform/render/RenderKinds.h"

namespace kc {

static_assert(ProgramOf(ShaderMode::Glow) == SceneProgram::Lit);
static_assert(ProgramOf(ShaderMode::UnlitAdditive) == SceneProgram::Unlit);
static_assert(ProgramOf(ShaderMode::Text) == SceneProgram::Dynamic);
static_assert(Attr(VertexAttr::InstanceModel3) == Attr(VertexAttr::InstanceModel0) + 3,
              "the columns of an instance matrix take consecutive slots");

const std::string& GlslDefines() {
  static const std::string defines = [] {
    std::string s;
// The # operator quotes the list entries, so X(Geometry, QUEUE_GEOMETRY, 2000) adds "#define
// QUEUE_GEOMETRY 2000" and a line break.
#define KC_RENDER_DEFINE(cpp, glsl, value) s += "#define " #glsl " " #value "\n";
    KC_RENDER_QUEUES(KC_RENDER_DEFINE)
    KC_DRAW_KINDS(KC_RENDER_DEFINE)
    KC_SHADER_MODES(KC_RENDER_DEFINE)
    KC_VERTEX_ATTRIBUTES(KC_RENDER_DEFINE)
#undef KC_RENDER_DEFINE
    return s;
  }();
  return defines;
}

}  // namespace kc
