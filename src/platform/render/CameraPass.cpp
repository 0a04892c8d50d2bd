/*
 * Helpers shared by the passes of a camera: they decide what is in view, turn a material into
 * blend state, shader mode and property values, and fill in the light and uniforms. SetLighting
 * must run before SetCommon, because it computes the exposure that SetCommon sends; the pass's
 * camera and viewProj must be set by then too. ModeOf builds on BlendOf, so a material's draw mode
 * and blending agree.
 */
#include "platform/render/CameraPass.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/render/GlProgram.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace kc {

// The range test comes first because shifting a 32-bit value by a negative count or by 32 is
// undefined; the unsigned cast lets layer 31 use the sign bit. Mask 5 (binary 101) holds layers 0
// and 2.
bool InMask(int mask, int layer) {
  return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u);
}

// GLM stores columns, so r0 to r3 gather the matrix rows. The clip condition x >= -w becomes
// dot(r3 + r0, p) >= 0, and likewise for the other five, so the planes face inwards. The near
// plane r3 + r2 relies on clip depth running from -1 to 1, as Camera's projections give.
Frustum::Frustum(const Mat4& m) {
  Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
}

// The planes are not normalised, so the radius is scaled by the normal's length instead: with
// length 2 and radius 3 the limit is -6. A sphere just outside a corner can still pass, which
// costs a draw but loses nothing.
bool Frustum::Sphere(const Vec3& c, float r) const {
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), c) + p.w < -r * glm::length(Vec3(p))) return false;
  return true;
}

// The environment is read once, at the first call; changing the variable later has no effect.
bool StageTimesOn() {
  static const bool on = [] {
    const char* v = std::getenv("KC_STAGE_TIMES");
    return v && v[0] == '1';
  }();
  return on;
}

// Carries the eight corners of the volume's clip cube back to the world and on into the camera's
// clip space, then bounds them. Use `out` only when the result is true, since it starts as the
// whole viewport and may still hold that on false.
bool ScreenRect(const Mat4& volume, const Mat4& viewProj, const PixelRect& viewport, PixelRect& out) {
  out = viewport;
  if (viewport.w <= 0 || viewport.h <= 0) return false;
  const Mat4 toCamera = viewProj * glm::inverse(volume);
  // The bounds start reversed, so a volume wholly right of the view leaves x0 at 1 and, once x1 is
  // clamped to 1, is rejected as empty.
  float x0 = 1, y0 = 1, x1 = -1, y1 = -1;
  int ahead = 0;  // corners in front of the camera's near plane
  for (int k = 0; k < 8; ++k) {
    // The three bits of k choose the sign of each axis, which visits every corner once.
    const Vec4 corner((k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : -1.0f, 1.0f);
    const Vec4 c = toCamera * corner;
    if (!(c.w > 1e-5f)) continue;
    if (c.z < -c.w) continue;  // before the near plane
    ++ahead;
    x0 = std::min(x0, c.x / c.w), x1 = std::max(x1, c.x / c.w);
    y0 = std::min(y0, c.y / c.w), y1 = std::max(y1, c.y / c.w);
  }
  if (ahead == 0) return false;  // wholly behind the camera
  if (ahead < 8) return true;    // reaches behind it: no bounds from the corners
  x0 = std::max(x0, -1.0f), y0 = std::max(y0, -1.0f), x1 = std::min(x1, 1.0f), y1 = std::min(y1, 1.0f);
  if (x0 >= x1 || y0 >= y1) return false;
  const float fx = 0.5f * static_cast<float>(viewport.w), fy = 0.5f * static_cast<float>(viewport.h);
  // Rounds outwards to keep partly covered pixels. In a viewport 800 wide, x from -0.5 to 0.25
  // gives pixels 200 to 500, a width of 300.
  const int px0 = static_cast<int>(std::floor((x0 + 1) * fx)), px1 = static_cast<int>(std::ceil((x1 + 1) * fx));
  const int py0 = static_cast<int>(std::floor((y0 + 1) * fy)), py1 = static_cast<int>(std::ceil((y1 + 1) * fy));
  out = {viewport.x + px0, viewport.y + py0, std::min(px1, viewport.w) - px0, std::min(py1, viewport.h) - py0};
  return out.w > 0 && out.h > 0;
}

// The largest axis scale is applied to the whole radius, so an unevenly scaled mesh stays covered:
// scales 1, 2 and 3 turn radius 2 into 6. The item must have a mesh.
void WorldSphere(const DrawItem& d, Vec3& centre, float& radius) {
  const Bounds& b = d.mesh->bounds();
  centre = Vec3(d.model * Vec4(b.center(), 1));
  float s =
      std::max({glm::length(Vec3(d.model[0])), glm::length(Vec3(d.model[1])), glm::length(Vec3(d.model[2]))});
  radius = glm::length(b.extents()) * s;
}

Blend BlendOf(const Material& m) {
  switch (m.shader().blend()) {
    case BlendMode::Opaque:
      // An opaque shader still blends when its material is queued among the transparent ones.
      return m.renderQueue() >= Queue(RenderQueue::FirstTransparent) ? Blend::Alpha : Blend::Opaque;
    case BlendMode::Alpha:
      return Blend::Alpha;
    case BlendMode::Additive:
      return Blend::Additive;
  }
  return Blend::Opaque;
}

// Changes global GL state that lasts until the next call, so set it before each draw whose
// blending may differ. Additive colour is not scaled by the source alpha.
void SetBlend(Blend b) {
  if (b == Blend::Opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // The picture's alpha is its glow (see PresentPass): blended surfaces keep what is
    // behind them, added light adds its own.
    if (b == Blend::Alpha)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE);
  }
}

ShaderMode ModeOf(const Material& m) {
  switch (m.shader().kind()) {
    case ShaderKind::Lit:
      return ShaderMode::Standard;
    case ShaderKind::CarPaint:
      return ShaderMode::CarPaint;
    case ShaderKind::Glass:
      return ShaderMode::Glass;
    case ShaderKind::Road:
      return ShaderMode::Road;
    case ShaderKind::Glow:
      return ShaderMode::Glow;
    case ShaderKind::Error:
      return ShaderMode::Error;
    case ShaderKind::Stars:
      return ShaderMode::Stars;
    default:
      // Kinds without a mode of their own are drawn unlit, and only here does the blend influence
      // the mode.
      return BlendOf(m) == Blend::Additive ? ShaderMode::UnlitAdditive : ShaderMode::Unlit;
  }
}

Color Prop(const Material* m, const char* name, Color fallback) {
  return m && m->HasProperty(name) ? m->GetColor(name) : fallback;
}

float PropF(const Material* m, const char* name, float fallback) {
  return m && m->HasProperty(name) ? m->GetFloat(name) : fallback;
}

// The pointer carries no ownership: something else must keep the texture alive while it is used.
const Texture* Tex(const Material* m, const char* name) {
  if (!m) return nullptr;
  auto t = m->GetTexture(name);
  return t.get();
}

// A default named by the material's own property wins over `d`, unless it is None.
DefaultTexture Fallback(const Material* m, const char* name, DefaultTexture d) {
  if (!m) return d;
  const Material::Value* v = m->Find(name);
  return v && v->fallback != DefaultTexture::None ? v->fallback : d;
}

void SetCommon(GlProgram& p, const RenderFrame& frame, const CameraPass& pass) {
  const EnvironmentSettings& env = frame.environment;
  p.Set("uViewProj", pass.viewProj);
  p.Set("uCamPos", pass.camera->position);
  p.Set("uFogOn", env.fog ? 1 : 0);
  p.Set("uFogColor", Vec3(env.fogColor.r, env.fogColor.g, env.fogColor.b));
  p.Set("uFogDensity", env.fogDensity);
  p.Set("uEnvSky", Vec3(env.reflectionSky.ToVec4()));
  p.Set("uEnvHorizon", Vec3(env.reflectionHorizon.ToVec4()));
  p.Set("uEnvGround", Vec3(env.reflectionGround.ToVec4()));
  p.Set("uEnvIntensity", env.reflectionIntensity);
  p.Set("uExposure", pass.exposure);
}

void SetLighting(const RenderFrame& frame, CameraPass& pass) {
  const EnvironmentSettings& env = frame.environment;
  pass.ambient = Linear(env.ambient);
  // The hemisphere: brighter from above, darker from the floor tinted by the reflection's
  // ground (its hue, not its brightness), averaging the flat ambient colour over all
  // directions. The sky half keeps the ambient's own colour, which the day and the
  // weather set (a fixed reflection's blue would tint a rainy day).
  auto hue = [](const Color& c) {
    Vec3 l = Linear(c);
    float y = glm::dot(l, Vec3(0.299f, 0.587f, 0.114f));
    // Dividing by the luminance leaves only the hue, and half of it is mixed with white: pure
    // green has y = 0.587 and gives about (0.5, 1.35, 0.5). Near-black has no usable hue and
    // counts as white.
    return y > 1e-4f ? glm::mix(Vec3(1), l / y, 0.5f) : Vec3(1);
  };
  // The factors 1.35 and 0.65 average 1, so changing one means changing the other. A display
  // ambient of 0.5 is 0.25 linear, giving 0.3375 above and 0.1625 below before the tint.
  pass.ambientSky = pass.ambient * 1.35f;
  pass.ambientGround = pass.ambient * 0.65f * hue(env.reflectionGround);
  pass.exposure = (pass.picture ? pass.picture->exposure : 1.0f) * env.exposure;
}

}  // namespace kc
