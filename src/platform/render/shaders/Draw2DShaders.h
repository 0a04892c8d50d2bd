// GLSL sources of the 2D program (Draw2D): textured, coloured triangles in screen pixels
// with the origin at the bottom-left. Same rules as MeshShaders.h.
#pragma once

namespace kc::shaders {

inline constexpr const char* k2DVertex = R"(
layout(location = ATTR_POSITION) in vec2 aPos;
layout(location = ATTR_UV) in vec2 aUV;
layout(location = ATTR_COLOR) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* k2DFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uMainTex;
void main() { fragColor = texture(uMainTex, vUV) * vColor; }
)";

}  // namespace kc::shaders
