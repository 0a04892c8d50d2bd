// GLSL sources of the scene renderer, written to compile both as GLSL 3.30 core and as
// GLSL ES 3.00 (the program builder puts the right #version line in front).
#pragma once

namespace kc::shaders {

// ---- meshes: lit materials (Standard, car paint, glass, road, glow) ----------------------
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
// Instanced draws take the model matrix per instance (columns at 3..6).
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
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

// One program serves all five materials and branches on uMode, so each uniform is declared
// whatever the mode. Colours are used as they arrive, with no decoding or tone curve. For car
// paint, dirt comes before wetness: dirt takes gloss away and water then brings it back. With a
// road gloss of 0.4 and wetness of 0.8, gloss stops at 1 and albedo drops to 0.72 of itself.
// Shadow() dims the sun only, never the point lights or ambient, and its 0.0015 bias keeps a
// surface from shading itself. Flakes hash vLocal so they stay fixed to the body as it moves.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vRawUV;
in vec4 vShadow;
in vec3 vLocal;
out vec4 fragColor;
uniform int uMode;  // 0 standard, 1 car paint, 2 glass, 3 road, 4 glow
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
  float gloss = clamp(uGloss, 0.0, 1.0);
  float metal = clamp(uMetal, 0.0, 1.0);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCamPos - vWorld);
  float flakes = 0.0;
  float drops = 0.0;
  if (uMode == 1) {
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
  } else if (uMode == 3) {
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
  if (uMode == 2) {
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
uniform int uMode;  // 0 unlit, 1 error, 2 stars, 3 additive unlit
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uObjectCenter;
void main() {
  float f = FogFactor(vWorld);
  if (uMode == 1) {
    fragColor = vec4(mix(uFogColor, vec3(1.0, 0.0, 1.0), f), 1.0);
    return;
  }
  if (uMode == 2) {
    vec3 dir = normalize(vWorld - uObjectCenter);
    vec3 cell = floor(dir * 160.0);
    float h = Hash(cell);
    float star = step(0.992, h) * (0.4 + 0.6 * fract(h * 37.0));
    // Fade towards the horizon, where haze hides them.
    star *= smoothstep(-0.05, 0.25, dir.y);
    fragColor = vec4(uColor.rgb * star * uColor.a, 1.0);
    return;
  }
  vec4 c = uColor * texture(uMainTex, vUV);
  if (uMode == 3) {
    fragColor = vec4(c.rgb * c.a * f, 1.0);
    return;
  }
  fragColor = vec4(mix(uFogColor, c.rgb, f), c.a);
}
)";

// ---- shadow map ---------------------------------------------------------------------------
inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform int uInstanced;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() {
  mat4 model = uInstanced != 0 ? mat4(aModel0, aModel1, aModel2, aModel3) : uModel;
  gl_Position = uViewProj * (model * vec4(aPos, 1.0));
}
)";
// The colour written is a constant, since the pass exists for the depth that comes from
// gl_Position. It reads no varyings, in step with kShadowVertex, which declares none; an input
// added here would need a matching output there. With no texture lookup and no discard,
// transparent parts of a picture cast a shadow like solid ones.
inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// ---- projectors ---------------------------------------------------------------------------
inline constexpr const char* kProjectorVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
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
// Checks run from cheap to costly: points behind the projector go first, which also keeps the
// division by w away from zero, then points outside its box, and only then are the textures read.
// The cookie's row is flipped, so the top of the projection, p.y = 1, samples v = 0. uFalloff is
// used as a one-dimensional ramp along its middle row: p.z = 0 reads u = 0.5. Surfaces turned away
// from the projector get a facing of 0, so light does not come through to the far side of a thin
// object. The result is light to be added, which is why fog multiplies it towards black.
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
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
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
// The mode only decides how c is built; fog and output are common to all. A particle with vertex
// colour 0.5 under a white tint and texture gives 2 * 0.5 = 1.0, so 0.5 is the neutral value. Text
// ignores the texture's rgb and uses its alpha as the glyph's shape. With uAdditive set, alpha is
// multiplied into the colour and the output alpha is 1, so a blend that scales by source alpha
// does not apply it twice. Otherwise alpha stays as coverage, clamped because a doubled particle
// can exceed 1.
inline constexpr const char* kDynamicFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
uniform int uMode;      // 0 particle, 1 line, 2 text
uniform int uAdditive;
uniform vec4 uColor;
uniform sampler2D uMainTex;
void main() {
  vec4 t = texture(uMainTex, vUV);
  vec4 c;
  if (uMode == 0) c = 2.0 * uColor * vColor * t;
  else if (uMode == 2) c = vec4(uColor.rgb * vColor.rgb, uColor.a * vColor.a * t.a);
  else c = uColor * vColor * t;
  float f = FogFactor(vWorld);
  if (uAdditive != 0) fragColor = vec4(c.rgb * c.a * f, 1.0);
  else fragColor = vec4(mix(uFogColor, c.rgb, f), clamp(c.a, 0.0, 1.0));
}
)";

// ---- full-screen passes -------------------------------------------------------------------
inline constexpr const char* kFullscreenVertex = R"(
out vec2 vUV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Each pixel is unprojected at the near and the far plane, and the difference of the two points is
// the view direction; the camera's position cancels out. Both must be divided by w before
// subtracting. The gradient climbs fast at the horizon: up = 0.1 is already about 0.35 of the way
// to uSkyTint. uSunSize is an angle in radians and must be above 0, or the edges of the smoothstep
// coincide. Fog comes after uExposure, so its colour is not scaled. A density of 0.01 gives a haze
// of about 0.56 at the horizon and 0.22 straight up. The fog uniforms come from kCommonFragment.
inline constexpr const char* kSkyFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uSkyTint;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uExposure;
uniform float uSunSize;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
  vec4 a = uInvViewProj * vec4(vUV * 2.0 - 1.0, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float up = dir.y;
  vec3 c = up > 0.0 ? mix(uHorizon, uSkyTint, pow(up, 0.45)) : mix(uHorizon, uGround, pow(-up, 0.35));
  float sd = dot(dir, -uSunDir);
  float sun = smoothstep(cos(uSunSize * 1.3), cos(uSunSize), sd);
  c += uSunColor * (sun * 2.0 + pow(max(sd, 0.0), 24.0) * 0.25);
  c *= uExposure;
  if (uFogOn != 0) {
    // Thick fog swallows the horizon.
    float haze = 1.0 - exp(-pow(uFogDensity * 90.0, 2.0));
    c = mix(c, uFogColor, haze * (1.0 - clamp(up, 0.0, 1.0) * 0.6));
  }
  fragColor = vec4(c, 1.0);
}
)";

// uColor scales all four channels, alpha included, so white gives an exact copy, and a lower
// uColor.a gives a fade only if blending is on. Stretching or shrinking is left to the filter set
// on uSource, as there is one lookup per pixel. The source must not be the texture being drawn
// into, since reading and writing the same image is undefined in OpenGL.
inline constexpr const char* kBlitFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSource;
uniform vec4 uColor;
void main() { fragColor = texture(uSource, vUV) * uColor; }
)";

// Brightness is the largest channel and not a weighted grey, so a saturated blue or red light
// passes as readily as a white one. The part above the threshold is ramped in rather than cut:
// with uThreshold 0.6, a brightness of 0.6 gives 0, 0.8 gives half the colour and 1.0 gives all of
// it. This keeps pixels near the limit from flickering on and off. One factor scales all three
// channels, which preserves the hue. The max with 1e-3 avoids a division by zero at a threshold of
// 1.
inline constexpr const char* kBrightFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSource;
uniform float uThreshold;
void main() {
  vec3 c = texture(uSource, vUV).rgb;
  float b = max(c.r, max(c.g, c.b));
  fragColor = vec4(c * clamp((b - uThreshold) / max(1.0 - uThreshold, 1e-3), 0.0, 1.0), 1.0);
}
)";

inline constexpr const char* kBlurFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uStep;
void main() {
  vec3 c = texture(uSource, vUV).rgb * 0.227;
  c += (texture(uSource, vUV + uStep * 1.385).rgb + texture(uSource, vUV - uStep * 1.385).rgb) * 0.316;
  c += (texture(uSource, vUV + uStep * 3.231).rgb + texture(uSource, vUV - uStep * 3.231).rgb) * 0.070;
  fragColor = vec4(c, 1.0);
}
)";

// The order of the steps matters. Bloom is added first, so tint and grading act on it too.
// Contrast turns around 0.5: at 1.2, a value of 0.8 becomes 0.86 and 0.5 stays put. Brightness is
// added afterwards and so is not multiplied by contrast. A saturation of 0 gives grey, 1 changes
// nothing, and more pushes colours away from grey. The vignette works in texture coordinates, so
// it is an ellipse on a wide picture: nothing within about 0.17 of the centre, about 0.82 of
// uVignette at the middle of an edge, all of it in the corners. Clamping waits until last, so
// steps may overshoot in between.
inline constexpr const char* kCompositeFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSource;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform vec4 uTint;
uniform float uVignette;
uniform float uBrightness;
uniform float uContrast;
uniform float uSaturation;
void main() {
  vec3 c = texture(uSource, vUV).rgb;
  c += texture(uBloom, vUV).rgb * uBloomIntensity;
  c *= uTint.rgb;
  c = (c - 0.5) * uContrast + 0.5 + uBrightness;
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(grey), c, uSaturation);
  vec2 d = vUV - 0.5;
  c *= 1.0 - uVignette * smoothstep(0.2, 0.75, length(d) * 1.2);
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Time is cut into slots, eight per second at a uGlitchInterval of 1, and a hash of the slot
// number decides whether it is a burst. Since the slot is the same for all pixels, the whole
// picture jumps together and holds until the next slot. uGlitchRate is roughly the share of slots
// that burst; the others run at a quarter of uIntensity. The coordinate is snapped to the uRes
// grid before the shifts, so uRes must not be 0 on either axis. In a burst about a tenth of the 8
// by 14 blocks slide by up to 0.03 of the width. Red and blue are read on opposite sides of green,
// which leaves coloured fringes. Shifted coordinates can leave 0 to 1, where uSource's wrap mode
// decides.
inline constexpr const char* kGlitchFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSource;
uniform float uTime;
uniform float uIntensity;
uniform float uGlitchInterval;
uniform float uGlitchRate;
uniform vec2 uRes;
uniform float uWhiteNoise;
uniform float uWaveNoise;
uniform vec4 uGlitchColor;
uniform float uBlock;
uniform float uShake;
uniform float uScanline;
uniform float uRGBShift;
float H(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
  vec2 uv = vUV;
  // Footage resolution.
  uv = (floor(uv * uRes) + 0.5) / uRes;
  float slot = floor(uTime / max(uGlitchInterval, 0.05) * 8.0);
  bool burst = H(vec2(slot, 1.7)) < uGlitchRate;
  float k = uIntensity * (burst ? 1.0 : 0.25);
  if (uShake > 0.5) uv.x += (H(vec2(slot, 3.1)) - 0.5) * 0.03 * k;
  uv.x += sin(uv.y * 40.0 + uTime * 9.0) * 0.004 * uWaveNoise * k;
  if (uScanline > 0.5) {
    float line = fract(uTime * 0.35);
    float band = smoothstep(0.02, 0.0, abs(vUV.y - line));
    uv.x += band * 0.04 * k;
  }
  if (uBlock > 0.5 && burst) {
    vec2 block = floor(vUV * vec2(8.0, 14.0));
    float bh = H(block + slot);
    if (bh > 0.9) uv.x += (bh - 0.95) * 0.6 * k;
  }
  float shift = 0.006 * uRGBShift * k;
  vec3 c;
  c.r = texture(uSource, uv + vec2(shift, 0.0)).r;
  c.g = texture(uSource, uv).g;
  c.b = texture(uSource, uv - vec2(shift, 0.0)).b;
  float noise = H(vUV * uRes + fract(uTime) * 91.0);
  c = mix(c, vec3(noise), 0.18 * uWhiteNoise * k);
  c *= mix(vec3(1.0), uGlitchColor.rgb, clamp(k, 0.0, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

// ---- 2D, screen space (the interface uses it through Draw2D) ------------------------------
inline constexpr const char* k2DVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
// The texture is always sampled, so a flat coloured shape needs a white texture bound to uMainTex
// to show its vertex colour unchanged. Colour and alpha are multiplied separately and rgb is not
// scaled by alpha here, so with an ordinary straight-alpha picture the blend function has to apply
// alpha. There is no fog or lighting, and so no need for kCommonFragment.
inline constexpr const char* k2DFragment = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uMainTex;
void main() { fragColor = texture(uMainTex, vUV) * vColor; }
)";

}  // namespace kc::shaders
