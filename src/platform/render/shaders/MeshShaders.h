// GLSL sources of the mesh programs (lit, unlit, shadow map, projectors) and of the
// generated geometry (particles, lines, 3D text). Written to compile both as GLSL 3.30
// core and as GLSL ES 3.00; GlProgram puts the version line and the numbers of
// RenderKinds.h (MODE_*, ATTR_*) in front.
#pragma once

namespace kc::shaders {

// ---- meshes: lit materials (Standard, car paint, glass, road, glow) ----------------------
// Built in variants (MainPass::LitProgram): the material's mode and the picture's
// features are numbers put in front of the source, so that each variant carries only
// the code it runs:
//   LIT_MODE      MODE_STANDARD, MODE_CAR_PAINT, MODE_GLASS, MODE_ROAD or MODE_GLOW
//   PIXEL_LIGHTS  1: point and spot lights per pixel; 0: per vertex
//   SHADOW_TAPS   0 (no sun shadow), 1, 4 or 9 filtered comparisons
//   HEMI          1: ambient from sky and ground; 0: one flat colour
//   REFLECT       1: the sky of the scene's reflection mirrored in glossy surfaces
//   TONEMAP       1: filmic curve at the exposure; 0: clamped
// Light is linear: colours are decoded (squared) on the way in and encoded (square root)
// on the way out, after the tone map.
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
uniform float uShadowNormalBias;
// The same position as the depth program's, to the bit (for the depth pre-pass).
invariant gl_Position;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec2 vRawUV;
out vec4 vShadow;
out vec3 vLocal;
#if defined(PIXEL_LIGHTS) && PIXEL_LIGHTS == 0
// Point and spot lights per vertex: their diffuse light and their highlight.
uniform vec3 uCamPos;
uniform float uGloss;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec4 uPointColor[4];
uniform vec4 uSpotDir[4];
out vec3 vPointDiffuse;
out vec3 vPointSpec;
#endif
void main() {
  mat4 model = uInstanced != 0 ? mat4(aModel0, aModel1, aModel2, aModel3) : uModel;
  mat3 normalMat = uNormalMat;
  if (uInstanced != 0) {
    // The cofactor matrix: the inverse transpose up to a scale, which normalize removes.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    normalMat = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  }
  vec4 w = model * vec4(aPos, 1.0);
  gl_Position = uViewProj * (model * vec4(aPos, 1.0));
  vWorld = w.xyz;
  vLocal = aPos;
  vNormal = normalize(normalMat * aNormal);
  vec2 t = aUV * uMainST.xy + uMainST.zw;
  // Pictures are uploaded top row first; mesh coordinates have v = 0 at the bottom.
  vUV = vec2(t.x, 1.0 - t.y);
  vRawUV = vec2(aUV.x, 1.0 - aUV.y);
  // Offset along the normal, so that filtered shadows do not fall onto their own caster.
  vShadow = uShadowMat * vec4(w.xyz + vNormal * uShadowNormalBias, 1.0);
#if defined(PIXEL_LIGHTS) && PIXEL_LIGHTS == 0
  vec3 v = normalize(uCamPos - w.xyz);
  float power = min(exp2(10.0 * clamp(uGloss, 0.0, 1.0) + 1.0), 64.0);
  vPointDiffuse = vec3(0.0);
  vPointSpec = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 toL = uPointPos[i].xyz - w.xyz;
    float dist = length(toL);
    vec3 pl = toL / max(dist, 1e-4);
    float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    att *= att;
    if (uSpotDir[i].w > -1.5) att *= smoothstep(uSpotDir[i].w, uSpotDir[i].w + 0.05, dot(-pl, uSpotDir[i].xyz));
    float pn = max(dot(vNormal, pl), 0.0);
    vPointDiffuse += uPointColor[i].rgb * pn * att;
    vPointSpec += uPointColor[i].rgb * pow(max(dot(vNormal, normalize(pl + v)), 0.0), power) * att * pn;
  }
  vPointSpec *= (power + 8.0) / 8.0;
#endif
}
)";

// Shared pieces of the fragment shaders: fog, environment, small noise, the tone map.
inline constexpr const char* kCommonFragment = R"(
uniform int uFogOn;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCamPos;
uniform vec3 uEnvSky;
uniform vec3 uEnvHorizon;
uniform vec3 uEnvGround;
uniform float uEnvIntensity;
uniform float uExposure;
float FogFactor(vec3 world) {
  if (uFogOn == 0) return 1.0;
  float d = length(world - uCamPos) * uFogDensity;
  return exp(-d * d);
}
// The scene's reflection (display colours) in a direction.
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
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// Linear light to the screen: a filmic curve (a fit of ACES) that keeps mid tones close
// to how they came and rolls highlights off smoothly instead of clipping them to white.
vec3 ToneMap(vec3 x) {
#if defined(TONEMAP) && TONEMAP == 0
  return sqrt(clamp(x, 0.0, 1.0));
#else
  x *= uExposure;
  x = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
  return sqrt(x);
#endif
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vRawUV;
in vec4 vShadow;
in vec3 vLocal;
#if PIXEL_LIGHTS == 0
in vec3 vPointDiffuse;
in vec3 vPointSpec;
#endif
out vec4 fragColor;
uniform vec4 uColor;       // rgb linear
uniform sampler2D uMainTex;
uniform int uMainAlpha;    // car paint: the livery picture has its own alpha
uniform float uGloss;
uniform float uMetal;
uniform vec3 uEmission;    // linear
uniform float uWet;
uniform float uDirt;
uniform sampler2D uDirtTex;
uniform vec3 uDirtColor;
uniform sampler2D uDecalTex;
uniform float uSecondAlpha;
uniform float uGlossMapScale;
uniform vec3 uSunDir;
uniform vec3 uSunColor;    // linear, times intensity
uniform vec3 uAmbient;     // linear
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform highp sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform int uReceive;
uniform int uBlended;      // 1: alpha blended (alpha is coverage); 0: alpha is the glow
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec4 uPointColor[4];
uniform vec4 uSpotDir[4];

float Shadow() {
#if SHADOW_TAPS == 0
  return 1.0;
#else
  if (uShadowOn == 0 || uReceive == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float z = p.z - 0.00015;
#if SHADOW_TAPS == 1
  float lit = texture(uShadowMap, vec3(p.xy, z));
#elif SHADOW_TAPS == 4
  vec2 o = uShadowTexel;
  float lit = (texture(uShadowMap, vec3(p.xy + vec2(-o.x, -o.y), z)) +
               texture(uShadowMap, vec3(p.xy + vec2(o.x, -o.y), z)) +
               texture(uShadowMap, vec3(p.xy + vec2(-o.x, o.y), z)) +
               texture(uShadowMap, vec3(p.xy + vec2(o.x, o.y), z))) * 0.25;
#else
  vec2 o = uShadowTexel * 1.5;
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * o, z));
  lit *= 1.0 / 9.0;
#endif
  // Fade out towards the edge of the map instead of ending in a line.
  vec2 edge = min(p.xy, 1.0 - p.xy);
  lit = mix(1.0, lit, clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0));
  return mix(1.0, lit, uShadowStrength);
#endif
}

vec3 Ambient(vec3 n) {
#if HEMI
  return mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
#else
  return uAmbient;
#endif
}

// What a glossy surface mirrors: the scene's sky (decoded to linear), or the ambient sky
// light when reflections are off.
vec3 Mirror(vec3 r) {
#if REFLECT
  vec3 e = EnvColor(r);
  if (uFogOn != 0) {
    // The mirrored sky is the sky as drawn: thick fog swallows it as it does the sky.
    float haze = 1.0 - exp(-pow(uFogDensity * 90.0, 2.0));
    e = mix(e, uFogColor, haze * (1.0 - clamp(r.y, 0.0, 1.0) * 0.6));
  }
  return e * e;
#else
  return uAmbientSky;
#endif
}

void main() {
  vec4 tex = texture(uMainTex, vUV);
  vec3 texLin = tex.rgb * tex.rgb;
  float alpha = uColor.a * tex.a;
  float gloss = clamp(uGloss, 0.0, 1.0);
  float metal = clamp(uMetal, 0.0, 1.0);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 v = normalize(uCamPos - vWorld);
  float nv = max(dot(n, v), 1e-4);
#if LIT_MODE == MODE_CAR_PAINT
  // The livery lies over the paint in its own colours wherever it is not white (white
  // shows the paint).
  // A livery's alpha is how much of the paint shows through it (0: the picture's own
  // colour, as the decal painter's stickers are kept).
  float cover = smoothstep(0.0, 0.3, 1.0 - min(tex.r, min(tex.g, tex.b)));
  if (uMainAlpha != 0) cover = mix(1.0, cover, tex.a);
  vec3 albedo = mix(uColor.rgb, texLin, cover);
  alpha = uColor.a;
  // Dirt overlay: _Blend fades the paint to a dirt colour, patchy by the dirt picture.
  float mask = texture(uDirtTex, vRawUV * 3.0).r;
  float d = clamp(uDirt * (0.55 + 0.9 * mask), 0.0, 1.0);
  vec3 dirt = uDirtColor * (0.75 + 0.5 * mask);
  albedo = mix(albedo, dirt * dirt, d);
  gloss *= 1.0 - 0.85 * d;
  metal *= 1.0 - d;
  // Wet sheen: _BumpStrength darkens a little, adds gloss and droplets.
  float wet = clamp(uWet, 0.0, 1.0);
  albedo *= 1.0 - 0.3 * wet;
  gloss = mix(gloss, 1.0, 0.7 * wet);
  float drops = step(0.96, Hash(floor(vWorld * 60.0))) * wet;
#else
  vec3 albedo = uColor.rgb * texLin;
#endif
#if LIT_MODE == MODE_ROAD
  float wetRoad = clamp(uGlossMapScale, 0.0, 1.0);
  gloss = clamp(gloss + wetRoad, 0.0, 1.0);
  albedo *= 1.0 - 0.5 * wetRoad;
#endif

  vec3 l = -uSunDir;
  float shadow = Shadow();
  vec3 sun = uSunColor * shadow;
  float ndl = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  float ndh = max(dot(n, h), 0.0);
  float power = exp2(10.0 * gloss + 1.0);
  // Blinn-Phong, normalised so that a sharper highlight is also a brighter one.
  float norm = (power + 8.0) / 8.0;
  vec3 diffuseLight = Ambient(n) + sun * ndl;
  vec3 specLight = sun * (pow(ndh, power) * norm * ndl);
#if PIXEL_LIGHTS
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 toL = uPointPos[i].xyz - vWorld;
    float dist = length(toL);
    vec3 pl = toL / max(dist, 1e-4);
    float att = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    att *= att;
    if (uSpotDir[i].w > -1.5) att *= smoothstep(uSpotDir[i].w, uSpotDir[i].w + 0.05, dot(-pl, uSpotDir[i].xyz));
    float pn = max(dot(n, pl), 0.0);
    vec3 c = uPointColor[i].rgb * (pn * att);
    diffuseLight += c;
    specLight += c * (pow(max(dot(n, normalize(pl + v)), 0.0), power) * norm);
  }
#else
  diffuseLight += vPointDiffuse;
  specLight += vPointSpec;
#endif
  float fresnel = pow(1.0 - nv, 5.0);
  vec3 r = reflect(-v, n);

#if LIT_MODE == MODE_CAR_PAINT
  // Car paint: a base coat (the paint and its metal flakes) under a clear coat. The
  // flakes add a broad highlight in the paint's colour and small glints; they never take
  // the base coat's own colour away, so more flake is a brighter, livelier paint.
  float coatF = 0.04 + 0.96 * fresnel;
  vec3 base = albedo * diffuseLight * (1.0 - coatF);
  float flakePower = 24.0;
  float flakeLobe = pow(ndh, flakePower) * (flakePower + 8.0) / 8.0 * ndl;
  vec3 flakes = albedo * metal * (sun * flakeLobe * 0.6 + Mirror(n) * 0.25 * nv);
  float glint = step(1.0 - 0.03 * metal, Hash(floor(vLocal * 240.0)));
  // The glints are lit flakes: tinted by the paint around them, bright only towards the
  // light, so they sparkle in the highlight instead of speckling the whole body.
  vec3 flakeTint = mix(albedo / max(max(albedo.r, max(albedo.g, albedo.b)), 1e-3), vec3(1.0), 0.4);
  flakes += glint * metal * flakeTint * (sun * pow(ndh, 32.0) * 3.0 + Ambient(n) * 0.1);
  vec3 coat = specLight * 0.04 * gloss + Mirror(r) * coatF * gloss * gloss;
  vec3 color = base + flakes + coat;
  color += drops * 1.5 * (sun + Ambient(n));
#else
  vec3 specColor = mix(vec3(0.04), albedo, metal);
  vec3 fres = specColor + (1.0 - specColor) * fresnel;
  vec3 color = albedo * (1.0 - metal) * diffuseLight + specLight * specColor * gloss +
               Mirror(r) * fres * gloss * gloss;
#endif

#if LIT_MODE == MODE_GLASS
  // Glass: tint alpha, reflections make it less see-through, then decal and rain layers.
  alpha = clamp(uColor.a + dot(fres, vec3(0.33)) * 0.5, 0.0, 1.0);
  vec4 decal = texture(uDecalTex, vRawUV);
  color = mix(color, decal.rgb * decal.rgb * diffuseLight, decal.a);
  alpha = max(alpha, decal.a);
  float rain = step(0.9, Hash(floor(vWorld * 45.0))) * clamp(uSecondAlpha, 0.0, 1.0);
  color += vec3(0.5) * rain * (Ambient(n) + uSunColor * 0.5);
  alpha = clamp(alpha + rain * 0.5 + uSecondAlpha * 0.15, 0.0, 1.0);
#endif
  color += uEmission;
  vec3 shown = mix(uFogColor, ToneMap(color), FogFactor(vWorld));
  // Opaque pixels keep in alpha how much they glow (the bloom reads it).
  float glow = clamp(max(uEmission.r, max(uEmission.g, uEmission.b)) * 0.45, 0.0, 1.0);
  fragColor = vec4(shown, uBlended != 0 ? alpha : glow);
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
uniform int uBlended;  // 1: alpha blended (alpha is coverage); 0: alpha is the glow
void main() {
  float f = FogFactor(vWorld);
  if (uMode == MODE_ERROR) {
    fragColor = vec4(mix(uFogColor, vec3(1.0, 0.0, 1.0), f), 0.0);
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
    // Added light glows (its alpha adds to the glow of what is behind).
    vec3 add = c.rgb * c.a * f;
    fragColor = vec4(add, clamp(Luma(add) * 0.6, 0.0, 1.0));
    return;
  }
  fragColor = vec4(mix(uFogColor, c.rgb, f), uBlended != 0 ? c.a : 0.0);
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
invariant gl_Position;
void main() {
  mat4 model = uInstanced != 0 ? mat4(aModel0, aModel1, aModel2, aModel3) : uModel;
  gl_Position = uViewProj * (model * vec4(aPos, 1.0));
}
)";
// Only the depth that the rasteriser writes matters for a shadow or depth pass, so the colour is a
// constant. It takes no inputs, which matches kShadowVertex, whose only result is gl_Position, and
// it needs nothing from kCommonFragment. No texture is read and nothing is discarded, so a caster
// with a see-through picture still blocks light over its whole triangles. Adding a discard here
// would change which pixels own the depth, and a colour pass that tests for equal depth against it
// would have to discard the same ones.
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
// The w test must come before the division: a point behind a perspective projector would otherwise
// be mirrored into the picture. What lies outside the projector's box is discarded and so adds
// nothing. v is flipped, so p.y = 1 reads v = 0, the top row. Depth runs from 0 at the near plane
// to 1 at the far plane and picks a column of uFalloff, of which only alpha counts. The facing
// term reaches full strength at a cosine of 0.5, 60 degrees off, provided uProjDir has unit
// length. Fog scales the light down instead of mixing in uFogColor, because the surface below
// already carries its own fog.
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
  vec3 c = uColor.rgb * cookie.rgb * cookie.a * falloff * facing * uColor.a * FogFactor(vWorld);
  // Added light (neon under a car) glows a little.
  fragColor = vec4(c, clamp(Luma(c) * 0.35, 0.0, 1.0));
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
// Particles are doubled, so a vertex colour of 0.5 with a white uColor and texture comes out as
// 1.0 and higher values brighten. Text takes only alpha from the texture, so the colours stored
// around a glyph never show. Lines, and any other mode, are a plain product. Added light is
// multiplied by its alpha and by fog, fading to black with distance; mixing in uFogColor would
// make far sparks add fog a second time. The blended branch clamps alpha because the doubling can
// push it to 2, while its colour is left unclamped.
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
  if (uAdditive != 0) {
    // Added light (flames, sparks) glows.
    vec3 add = c.rgb * c.a * f;
    fragColor = vec4(add, clamp(Luma(add) * 0.6, 0.0, 1.0));
  } else {
    fragColor = vec4(mix(uFogColor, c.rgb, f), clamp(c.a, 0.0, 1.0));
  }
}
)";

}  // namespace kc::shaders
