// GLSL sources of the mesh programs (lit, unlit, shadow map, projectors) and of the
// generated geometry (particles, lines, 3D text). Written to compile both as GLSL 3.30
// core and as GLSL ES 3.00; GlProgram puts the version line and the numbers of
// RenderKinds.h (MODE_*, ATTR_*) in front.
#pragma once

namespace kc::shaders {

// ---- meshes: lit materials (Standard, car paint, glass, road, glow) ----------------------
inline constexpr const char* kMeshVertex = R"(
layout(location = ATTR_POSITION) in vec3 aPos;
layout(location = ATTR_NORMAL) in vec3 aNormal;
layout(location = ATTR_UV) in vec2 aUV;
// Instanced draws take the model matrix per instance, one column per attribute.
layout(location = ATTR_INSTANCE_MODEL_0) in vec4 aModel0;
layout(location = ATTR_INSTANCE_MODEL_1) in vec4 aModel1;
layout(location = ATTR_INSTANCE_MODEL_2) in vec4 aModel2;
layout(location = ATTR_INSTANCE_MODEL_3) in vec4 aModel3;
uniform int uInstanced;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uMainST;
uniform mat4 uShadowMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec2 vRawUV;
out vec4 vShadow;
out vec3 vLocal;
void main() {
  mat4 model = uModel;
  mat3 normalMat = uNormalMat;
  if (uInstanced != 0) {
    model = mat4(aModel0, aModel1, aModel2, aModel3);
    normalMat = transpose(inverse(mat3(model)));
  }
  vec4 w = model * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vLocal = aPos;
  vNormal = normalize(normalMat * aNormal);
  vec2 t = aUV * uMainST.xy + uMainST.zw;
  // Pictures are uploaded top row first; mesh coordinates have v = 0 at the bottom.
  vUV = vec2(t.x, 1.0 - t.y);
  vRawUV = vec2(aUV.x, 1.0 - aUV.y);
  vShadow = uShadowMat * w;
  gl_Position = uViewProj * w;
}
)";

// Shared pieces of the fragment shaders: fog, environment and small noise.
inline constexpr const char* kCommonFragment = R"(
uniform int uFogOn;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamPos;
uniform vec3 uEnvSky;
uniform vec3 uEnvHorizon;
uniform vec3 uEnvGround;
uniform float uEnvIntensity;
float FogFactor(vec3 world) {
  if (uFogOn == 0) return 1.0;
  float d = length(world - uCamPos) * uFogDensity;
  return exp(-d * d);
}
vec3 EnvColor(vec3 dir) {
  float up = dir.y;
  vec3 c = up > 0.0 ? mix(uEnvHorizon, uEnvSky, sqrt(up)) : mix(uEnvHorizon, uEnvGround, sqrt(-up));
  return c * uEnvIntensity;
}
float Hash(vec3 p) {
  p = fract(p * vec3(0.1031, 0.1030, 0.0973));
  p += dot(p, p.yzx + 33.33);
  return fract((p.x + p.y) * p.z);
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vRawUV;
in vec4 vShadow;
in vec3 vLocal;
out vec4 fragColor;
uniform int uMode;  // MODE_STANDARD, MODE_CAR_PAINT, MODE_GLASS, MODE_ROAD or MODE_GLOW
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uGloss;
uniform float uMetal;
uniform vec3 uEmission;
uniform float uWet;
uniform float uDirt;
uniform sampler2D uDirtTex;
uniform vec3 uDirtColor;
uniform sampler2D uDecalTex;
uniform float uSecondAlpha;
uniform float uGlossMapScale;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform highp sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform int uReceive;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec4 uPointColor[4];
uniform vec4 uSpotDir[4];

float Shadow() {
  if (uShadowOn == 0 || uReceive == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One bilinear comparison: a 2x2 filtered edge, cheap on software rasterisers.
  float lit = texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
  return mix(1.0, lit, uShadowStrength);
}

void main() {
  vec4 tex = texture(uMainTex, vUV);
  vec3 albedo = uColor.rgb * tex.rgb;
  float alpha = uColor.a * tex.a;
  if (uMode == MODE_CAR_PAINT) {
    // A livery's alpha is how much of the paint shows through it: 1 tints the paint by
    // the picture, 0 is the picture's own colour (the decal painter's stickers).
    albedo = mix(tex.rgb, albedo, tex.a);
    alpha = uColor.a;
  }
  float gloss = clamp(uGloss, 0.0, 1.0);
  float metal = clamp(uMetal, 0.0, 1.0);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCamPos - vWorld);
  float flakes = 0.0;
  float drops = 0.0;
  if (uMode == MODE_CAR_PAINT) {
    // Metal flake: tiny sparkles that follow the paint's metal amount.
    float h = Hash(floor(vLocal * 240.0));
    flakes = step(0.985, h) * metal * 0.3;
    // Dirt overlay: _Blend fades the paint to a dirt colour, patchy by the dirt picture.
    float mask = texture(uDirtTex, vRawUV * 3.0).r;
    float d = clamp(uDirt * (0.55 + 0.9 * mask), 0.0, 1.0);
    albedo = mix(albedo, uDirtColor * (0.75 + 0.5 * mask), d);
    gloss *= 1.0 - 0.85 * d;
    metal *= 1.0 - d;
    flakes *= 1.0 - d;
    // Wet sheen: _BumpStrength darkens a little, adds gloss and droplets.
    float w = clamp(uWet, 0.0, 1.0);
    albedo *= 1.0 - 0.2 * w;
    gloss = mix(gloss, 1.0, 0.7 * w);
    drops = step(0.96, Hash(floor(vWorld * 60.0))) * w;
  } else if (uMode == MODE_ROAD) {
    float wet = clamp(uGlossMapScale, 0.0, 1.0);
    gloss = clamp(gloss + wet, 0.0, 1.0);
    albedo *= 1.0 - 0.35 * wet;
  }
  vec3 l = -uSunDir;
  float shadow = Shadow();
  float ndl = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  float power = exp2(10.0 * gloss + 1.0);
  float spec = pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0 * gloss;
  vec3 specColor = mix(vec3(0.04), albedo, metal);
  vec3 light = uAmbient + uSunColor * ndl * shadow;
  vec3 specLight = uSunColor * spec * shadow * ndl;
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 toL = uPointPos[i].xyz - vWorld;
    float dist = length(toL);
    vec3 pl = toL / max(dist, 1e-4);
    float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    att *= att;
    if (uSpotDir[i].w > -1.5) att *= smoothstep(uSpotDir[i].w, uSpotDir[i].w + 0.05, dot(-pl, uSpotDir[i].xyz));
    float pn = max(dot(n, pl), 0.0);
    light += uPointColor[i].rgb * pn * att;
    vec3 ph = normalize(pl + v);
    specLight += uPointColor[i].rgb * pow(max(dot(n, ph), 0.0), power) * gloss * att * pn;
  }
  float nv = max(dot(n, v), 0.0);
  vec3 fres = specColor + (1.0 - specColor) * pow(1.0 - nv, 5.0);
  vec3 refl = EnvColor(reflect(-v, n)) * fres * gloss * gloss;
  vec3 color = albedo * (1.0 - metal) * light + specLight * specColor * 4.0 + refl;
  color += (flakes + drops * 1.5) * (uSunColor * shadow + uAmbient) * 0.6;
  if (uMode == MODE_GLASS) {
    // Glass: tint alpha, reflections make it less see-through, then decal and rain layers.
    alpha = clamp(uColor.a + dot(fres, vec3(0.33)) * 0.5, 0.0, 1.0);
    vec4 decal = texture(uDecalTex, vRawUV);
    color = mix(color, decal.rgb * light, decal.a);
    alpha = max(alpha, decal.a);
    float rain = step(0.9, Hash(floor(vWorld * 45.0))) * clamp(uSecondAlpha, 0.0, 1.0);
    color += vec3(0.7) * rain * (uAmbient + uSunColor * 0.5);
    alpha = clamp(alpha + rain * 0.5 + uSecondAlpha * 0.15, 0.0, 1.0);
  }
  color += uEmission;
  float f = FogFactor(vWorld);
  color = mix(uFogColor, color, f);
  fragColor = vec4(color, alpha);
}
)";

// ---- meshes: unlit, error and stars -------------------------------------------------------
inline constexpr const char* kUnlitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vRawUV;
in vec4 vShadow;
in vec3 vLocal;
out vec4 fragColor;
uniform int uMode;  // MODE_UNLIT, MODE_ERROR, MODE_STARS or MODE_UNLIT_ADDITIVE
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uObjectCenter;
void main() {
  float f = FogFactor(vWorld);
  if (uMode == MODE_ERROR) {
    fragColor = vec4(mix(uFogColor, vec3(1.0, 0.0, 1.0), f), 1.0);
    return;
  }
  if (uMode == MODE_STARS) {
    vec3 dir = normalize(vWorld - uObjectCenter);
    // Small round points: a star in one cell of a fine grid in a few hundred, lying
    // somewhere inside its cell, brighter or dimmer.
    vec3 g = dir * 480.0;
    vec3 cell = floor(g);
    float h = Hash(cell);
    vec3 at = vec3(fract(h * 13.0), fract(h * 71.0), fract(h * 29.0)) * 0.5 + 0.25;
    float dot = 1.0 - smoothstep(0.12, 0.3, length(fract(g) - at));
    float star = step(0.985, h) * dot * (0.45 + 0.55 * fract(h * 37.0));
    // Fade towards the horizon, where haze hides them.
    star *= smoothstep(-0.05, 0.25, dir.y);
    fragColor = vec4(uColor.rgb * star * uColor.a, 1.0);
    return;
  }
  vec4 c = uColor * texture(uMainTex, vUV);
  if (uMode == MODE_UNLIT_ADDITIVE) {
    fragColor = vec4(c.rgb * c.a * f, 1.0);
    return;
  }
  fragColor = vec4(mix(uFogColor, c.rgb, f), c.a);
}
)";

// ---- shadow map ---------------------------------------------------------------------------
inline constexpr const char* kShadowVertex = R"(
layout(location = ATTR_POSITION) in vec3 aPos;
layout(location = ATTR_INSTANCE_MODEL_0) in vec4 aModel0;
layout(location = ATTR_INSTANCE_MODEL_1) in vec4 aModel1;
layout(location = ATTR_INSTANCE_MODEL_2) in vec4 aModel2;
layout(location = ATTR_INSTANCE_MODEL_3) in vec4 aModel3;
uniform int uInstanced;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() {
  mat4 model = uInstanced != 0 ? mat4(aModel0, aModel1, aModel2, aModel3) : uModel;
  gl_Position = uViewProj * (model * vec4(aPos, 1.0));
}
)";
inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// ---- projectors ---------------------------------------------------------------------------
inline constexpr const char* kProjectorVertex = R"(
layout(location = ATTR_POSITION) in vec3 aPos;
layout(location = ATTR_NORMAL) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uProjector;
out vec4 vProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = normalize(uNormalMat * aNormal);
  vProj = uProjector * w;
  gl_Position = uViewProj * w;
}
)";
inline constexpr const char* kProjectorFragment = R"(
in vec4 vProj;
in vec3 vWorld;
in vec3 vNormal;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uCookie;
uniform sampler2D uFalloff;
uniform vec3 uProjDir;
void main() {
  if (vProj.w <= 0.0) discard;
  vec3 p = vProj.xyz / vProj.w;
  if (abs(p.x) > 1.0 || abs(p.y) > 1.0 || p.z < -1.0 || p.z > 1.0) discard;
  vec2 uv = vec2(p.x * 0.5 + 0.5, 0.5 - p.y * 0.5);
  vec4 cookie = texture(uCookie, uv);
  float depth = p.z * 0.5 + 0.5;
  float falloff = texture(uFalloff, vec2(depth, 0.5)).a;
  float facing = clamp(dot(normalize(vNormal), -uProjDir) * 2.0, 0.0, 1.0);
  vec3 c = uColor.rgb * cookie.rgb * cookie.a * falloff * facing * uColor.a;
  fragColor = vec4(c * FogFactor(vWorld), 1.0);
}
)";

// ---- camera-facing and generated geometry: particles, lines, 3D text ---------------------
inline constexpr const char* kDynamicVertex = R"(
layout(location = ATTR_POSITION) in vec3 aPos;
layout(location = ATTR_UV) in vec2 aUV;
layout(location = ATTR_COLOR) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * w;
}
)";
inline constexpr const char* kDynamicFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
uniform int uMode;      // MODE_PARTICLE, MODE_LINE or MODE_TEXT
uniform int uAdditive;
uniform vec4 uColor;
uniform sampler2D uMainTex;
void main() {
  vec4 t = texture(uMainTex, vUV);
  vec4 c;
  if (uMode == MODE_PARTICLE) c = 2.0 * uColor * vColor * t;
  else if (uMode == MODE_TEXT) c = vec4(uColor.rgb * vColor.rgb, uColor.a * vColor.a * t.a);
  else c = uColor * vColor * t;
  float f = FogFactor(vWorld);
  if (uAdditive != 0) fragColor = vec4(c.rgb * c.a * f, 1.0);
  else fragColor = vec4(mix(uFogColor, c.rgb, f), clamp(c.a, 0.0, 1.0));
}
)";

}  // namespace kc::shaders
