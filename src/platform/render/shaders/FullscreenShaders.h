// GLSL sources of the full-screen passes: the sky, copies, bloom, the post-processing
// composite and the glitch effect. Same rules as MeshShaders.h.
#pragma once

namespace kc::shaders {

// ---- full-screen passes -------------------------------------------------------------------
inline constexpr const char* kFullscreenVertex = R"(
out vec2 vUV;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUV = p;
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Each pixel's near and far points are taken back to the world, and their difference is the view
// ray, so the camera's position drops out. The small powers keep the horizon band narrow: at up =
// 0.1 the colour is already about 35% of the way to uSkyTint. uSunDir points the way the light
// travels, hence the minus. A fog density of 0.01 gives a haze of about 0.56 at the horizon and
// 40% of that straight up. The fog uniforms are not declared here, so the text put before this
// source must declare them.
inline constexpr const char* kSkyFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uSkyTint;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uSkyExposure;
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
  c *= uSkyExposure;
  if (uFogOn != 0) {
    // Thick fog swallows the horizon.
    float haze = 1.0 - exp(-pow(uFogDensity * 90.0, 2.0));
    c = mix(c, uFogColor, haze * (1.0 - clamp(up, 0.0, 1.0) * 0.6));
  }
  // The sun's disc glows.
  fragColor = vec4(c, sun * 0.5);
}
)";

// ---- the finished 3D picture onto the screen ----------------------------------------------
// The scene's picture (of any size: the render scale) is drawn over the window's
// viewport: with FXAA 1 through the edge filter, with BLOOM 1 plus the blurred glow.
inline constexpr const char* kPresentFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSource;
uniform sampler2D uBloom;
uniform float uBloomIntensity;
uniform vec2 uTexel;  // one texel of the source
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
#if FXAA
// The edge filter: where the corners' brightness says an edge crosses the pixel, blend
// along the edge's direction (after T. Lottes' FXAA, its small "console" form).
vec3 Fxaa(vec2 uv) {
  vec3 nw = texture(uSource, uv + vec2(-1.0, -1.0) * uTexel).rgb;
  vec3 ne = texture(uSource, uv + vec2(1.0, -1.0) * uTexel).rgb;
  vec3 sw = texture(uSource, uv + vec2(-1.0, 1.0) * uTexel).rgb;
  vec3 se = texture(uSource, uv + vec2(1.0, 1.0) * uTexel).rgb;
  vec3 m = texture(uSource, uv).rgb;
  float lnw = Luma(nw), lne = Luma(ne), lsw = Luma(sw), lse = Luma(se), lm = Luma(m);
  float lmin = min(lm, min(min(lnw, lne), min(lsw, lse)));
  float lmax = max(lm, max(max(lnw, lne), max(lsw, lse)));
  if (lmax - lmin < max(0.04, lmax * 0.125)) return m;
  vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
  float reduce = max((lnw + lne + lsw + lse) * (0.25 / 8.0), 1.0 / 128.0);
  float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 a = 0.5 * (texture(uSource, uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                  texture(uSource, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 b = a * 0.5 + 0.25 * (texture(uSource, uv - dir * 0.5).rgb + texture(uSource, uv + dir * 0.5).rgb);
  float lb = Luma(b);
  return (lb < lmin || lb > lmax) ? a : b;
}
#endif
void main() {
#if FXAA
  vec3 c = Fxaa(vUV);
#else
  vec3 c = texture(uSource, vUV).rgb;
#endif
#if BLOOM
  // Screen blend: glow brightens without clipping.
  vec3 g = clamp(texture(uBloom, vUV).rgb * uBloomIntensity, 0.0, 1.0);
  c = 1.0 - (1.0 - c) * (1.0 - g);
#endif
  fragColor = vec4(c, 1.0);
}
)";

// The glowing part of the picture at a quarter of its size: the colour of each pixel
// times the glow it keeps in alpha, averaged over 4x4 pixels.
inline constexpr const char* kGlowFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSource;
uniform vec2 uTexel;  // one texel of the source
vec3 Tap(vec2 o) {
  vec4 t = texture(uSource, vUV + o * uTexel);
  return t.rgb * t.a;
}
void main() {
  vec3 c = (Tap(vec2(-1.0, -1.0)) + Tap(vec2(1.0, -1.0)) + Tap(vec2(-1.0, 1.0)) + Tap(vec2(1.0, 1.0))) * 0.25;
  fragColor = vec4(c, 1.0);
}
)";

// White leaves the source unchanged. Alpha is multiplied too, so a glow kept there is scaled along
// with it.
inline constexpr const char* kBlitFragment = R"(
in vec2 vUV;
out vec4 fragColor;
uniform sampler2D uSource;
uniform vec4 uColor;
void main() { fragColor = texture(uSource, vUV) * uColor; }
)";

// Goes by the brightest channel, not by luminance, so a pure blue light passes as easily as a
// white one. With a threshold of 0.8, a brightest channel of 0.9 keeps half its colour and 0.8 or
// less turns black; the ramp avoids a hard edge. The 1e-3 keeps the division finite at a threshold
// of 1.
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

// Blurs along uStep only, so a round blur takes two passes, one across and one down. With uStep
// one texel long and linear filtering, each outer read falls between two texels and blends them,
// so five reads cover nine texels. The weights add up to 0.999, which keeps the brightness; change
// them together.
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

// The order shapes the result: bloom, tint, contrast around mid-grey, brightness, saturation, then
// the vignette over the graded colour. With contrast 1.2 and brightness 0.1, 0.75 becomes 0.25 *
// 1.2 + 0.5 + 0.1 = 0.9. Values may leave 0..1 on the way, as the clamp comes last. Saturation 0
// gives grey and 1 no change. The radius reaches about 1.41 in the corners, and the vignette's
// begin must lie below its end for smoothstep to be defined.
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
uniform vec3 uBloomTint;
uniform vec2 uVignetteRange;  // begin and end radius, 1 at the middle of an edge
uniform vec3 uVignetteColor;
void main() {
  vec3 c = texture(uSource, vUV).rgb;
  c += texture(uBloom, vUV).rgb * uBloomTint * uBloomIntensity;
  c *= uTint.rgb;
  c = (c - 0.5) * uContrast + 0.5 + uBrightness;
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(vec3(grey), c, uSaturation);
  float r = length(vUV - 0.5) * 2.0;
  c = mix(c, uVignetteColor, uVignette * smoothstep(uVignetteRange.x, uVignetteRange.y, r));
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

// Keeps no state: the picture follows from uTime and the uniforms. Time is cut into slots an
// eighth of uGlitchInterval long, so 2 seconds give slots of 0.25. One hash per slot decides for
// the whole screen whether it is a burst; a uGlitchRate of 0.3 makes about 30% of slots bursts,
// and the others run at a quarter of the strength. In a burst about a tenth of the 8 x 14 blocks
// slide sideways, by up to 0.03 of the width at full strength. Red and blue are read on opposite
// sides of green, which makes the colour fringes.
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

}  // namespace kc::shaders
