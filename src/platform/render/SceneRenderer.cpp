#include "platform/render/SceneRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "platform/render/GlProgram.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Material.h"
#include "platform/render/PostProcessSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/shaders/SceneShaders.h"

namespace kc {

namespace {

constexpr int kTransparentQueue = 2500;
enum Blend { kOpaque = 0, kAlpha = 1, kAdditive = 2 };
enum Unit { kUnitMain = 0, kUnitShadow = 1, kUnitDirt = 2, kUnitDecal = 3 };

bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(mask) >> layer) & 1u); }

struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool Sphere(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r * glm::length(Vec3(p))) return false;
    return true;
  }
};

void WorldSphere(const DrawItem& d, Vec3& centre, float& radius) {
  const Bounds& b = d.mesh->bounds();
  centre = Vec3(d.model * Vec4(b.center(), 1));
  float s = std::max({glm::length(Vec3(d.model[0])), glm::length(Vec3(d.model[1])), glm::length(Vec3(d.model[2]))});
  radius = glm::length(b.extents()) * s;
}

int BlendOf(const Material& m) {
  switch (m.shader().blend()) {
    case BlendMode::Opaque: return m.renderQueue() >= kTransparentQueue ? kAlpha : kOpaque;
    case BlendMode::Alpha: return kAlpha;
    case BlendMode::Additive: return kAdditive;
  }
  return kOpaque;
}

bool IsLitKind(ShaderKind k) {
  return k == ShaderKind::Lit || k == ShaderKind::CarPaint || k == ShaderKind::Glass || k == ShaderKind::Road ||
         k == ShaderKind::Glow;
}

int LitMode(ShaderKind k) {
  switch (k) {
    case ShaderKind::CarPaint: return 1;
    case ShaderKind::Glass: return 2;
    case ShaderKind::Road: return 3;
    case ShaderKind::Glow: return 4;
    default: return 0;
  }
}

Color Prop(const Material* m, const char* name, Color fallback) {
  return m && m->HasProperty(name) ? m->GetColor(name) : fallback;
}
float PropF(const Material* m, const char* name, float fallback) {
  return m && m->HasProperty(name) ? m->GetFloat(name) : fallback;
}
const Texture* Tex(const Material* m, const char* name) {
  if (!m) return nullptr;
  auto t = m->GetTexture(name);
  return t.get();
}
DefaultTexture Fallback(const Material* m, const char* name, DefaultTexture d) {
  if (!m) return d;
  const Material::Value* v = m->Find(name);
  return v && v->fallback != DefaultTexture::None ? v->fallback : d;
}

// Vertices of camera-facing and generated geometry: position, uv, colour.
void PushVertex(std::vector<float>& out, const Vec3& p, const Vec2& uv, const Color& c) {
  out.insert(out.end(), {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
}
constexpr int kDynFloats = 9;

}  // namespace

CameraItem PerspectiveCamera(const Vec3& position, const Quat& rotation, float fovDegrees, float aspect,
                             float nearClip, float farClip) {
  CameraItem c;
  c.position = position;
  c.forward = rotation * kForward;
  Mat4 world = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
  c.view = glm::inverse(world);
  c.projection = glm::perspectiveLH_NO(glm::radians(fovDegrees), aspect, nearClip, farClip);
  c.nearClip = nearClip;
  c.farClip = farClip;
  return c;
}

struct SceneRenderer::Programs {
  GlProgram lit, unlit, shadow, projector, dynamic, sky, blit, bright, blur, composite, glitch;
};

struct SceneRenderer::Pass {
  Mat4 viewProj{1.0f};
  Mat4 lightViewProj{1.0f};
  bool shadowOn = false;
  float shadowStrength = 1;
  Vec3 sunDir{0, -1, 0};
  Color sunColor = Color::Black();
  int pointCount = 0;
  Vec4 pointPos[4];
  Vec4 pointColor[4];
  Vec4 spotDir[4];
};

SceneRenderer::SceneRenderer(GpuResources& gpu) : gpu_(gpu), programs_(std::make_unique<Programs>()) {
  std::string common = shaders::kCommonFragment;
  struct ProgramSource {
    GlProgram* p;
    const char* vs;
    std::string fs;
    const char* name;
  };
  Programs& P = *programs_;
  ProgramSource sources[] = {
      {&P.lit, shaders::kMeshVertex, common + shaders::kLitFragment, "lit"},
      {&P.unlit, shaders::kMeshVertex, common + shaders::kUnlitFragment, "unlit"},
      {&P.shadow, shaders::kShadowVertex, shaders::kShadowFragment, "shadow"},
      {&P.projector, shaders::kProjectorVertex, common + shaders::kProjectorFragment, "projector"},
      {&P.dynamic, shaders::kDynamicVertex, common + shaders::kDynamicFragment, "dynamic"},
      {&P.sky, shaders::kFullscreenVertex, common + shaders::kSkyFragment, "sky"},
      {&P.blit, shaders::kFullscreenVertex, shaders::kBlitFragment, "blit"},
      {&P.bright, shaders::kFullscreenVertex, shaders::kBrightFragment, "bright"},
      {&P.blur, shaders::kFullscreenVertex, shaders::kBlurFragment, "blur"},
      {&P.composite, shaders::kFullscreenVertex, shaders::kCompositeFragment, "composite"},
      {&P.glitch, shaders::kFullscreenVertex, shaders::kGlitchFragment, "glitch"},
  };
  for (ProgramSource& s : sources) {
    std::string error;
    if (!s.p->Build(s.vs, s.fs, &error)) throw std::runtime_error(std::string(s.name) + " shader: " + error);
  }
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynVao_);
  glGenBuffers(1, &dynVbo_);
  glGenBuffers(1, &instanceVbo_);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  const GLsizei stride = kDynFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  temps_.clear();
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &dynVao_);
  glDeleteBuffers(1, &dynVbo_);
  glDeleteBuffers(1, &instanceVbo_);
}

RenderTexture& SceneRenderer::Temp(int w, int h, int slot) {
  auto& t = temps_[{w, h, slot}];
  if (!t) t = std::make_unique<RenderTexture>(*this, w, h, slot < 2);
  t->written = false;
  return *t;
}

void SceneRenderer::SetBlend(int blend) {
  if (blend == kOpaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    if (blend == kAlpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  }
}

void SceneRenderer::Render(const RenderFrame& frame, int width, int height, unsigned target) {
  stats_ = {};
  time_ = frame.time;
  gpu_.CollectGarbage();
  std::vector<const CameraItem*> cams;
  for (const CameraItem& c : frame.cameras) cams.push_back(&c);
  std::stable_sort(cams.begin(), cams.end(), [](const CameraItem* a, const CameraItem* b) { return a->depth < b->depth; });
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  if (cams.empty()) {
    // Nothing renders: the screen shows black, as with no camera in a scene.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const CameraItem* c : cams) RenderCamera(frame, *c, width, height, target);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void SceneRenderer::RenderCamera(const RenderFrame& frame, const CameraItem& cam, int width, int height,
                                 unsigned target) {
  ++stats_.cameras;
  int vx = static_cast<int>(std::lround(cam.rect.x * width)), vy = static_cast<int>(std::lround(cam.rect.y * height));
  int vw = static_cast<int>(std::lround(cam.rect.z * width)), vh = static_cast<int>(std::lround(cam.rect.w * height));
  vx = std::clamp(vx, 0, width);
  vy = std::clamp(vy, 0, height);
  vw = std::clamp(vw, 0, width - vx);
  vh = std::clamp(vh, 0, height - vy);
  if (vw <= 0 || vh <= 0) return;

  Pass pass;
  pass.viewProj = cam.projection * cam.view;
  const LightItem* sun = nullptr;
  for (const LightItem& l : frame.lights)
    if (l.type == LightType::Directional &&
        (!sun || (l.isSun && !sun->isSun) || (l.isSun == sun->isSun && l.intensity > sun->intensity)))
      sun = &l;
  if (sun) {
    pass.sunDir = glm::normalize(sun->direction);
    pass.sunColor = sun->color * sun->intensity;
    if (sun->shadows) {
      RenderShadowMap(frame, cam, *sun, pass.lightViewProj);
      pass.shadowOn = true;
      pass.shadowStrength = sun->shadowStrength;
    }
  }
  // The four point and spot lights nearest the camera.
  std::vector<const LightItem*> points;
  for (const LightItem& l : frame.lights)
    if (l.type != LightType::Directional && l.intensity > 0) points.push_back(&l);
  std::sort(points.begin(), points.end(), [&](const LightItem* a, const LightItem* b) {
    return glm::length(a->position - cam.position) < glm::length(b->position - cam.position);
  });
  for (const LightItem* l : points) {
    if (pass.pointCount == 4) break;
    int i = pass.pointCount++;
    pass.pointPos[i] = Vec4(l->position, std::max(l->range, 0.01f));
    Color c = l->color * l->intensity;
    pass.pointColor[i] = Vec4(c.r, c.g, c.b, 1);
    float cutoff = l->type == LightType::Spot ? std::cos(glm::radians(l->spotAngle * 0.5f)) : -2.0f;
    pass.spotDir[i] = Vec4(glm::normalize(l->direction), cutoff);
  }

  RenderTexture* rt = nullptr;
  if (!cam.effects.empty()) {
    rt = &Temp(vw, vh, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, rt->framebuffer());
    glViewport(0, 0, vw, vh);
    if (cam.clearFlags == CameraClearFlags::Depth || cam.clearFlags == CameraClearFlags::Nothing) {
      // Effects of an overlay camera work on what is already on screen.
      glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, rt->framebuffer());
      glBlitFramebuffer(vx, vy, vx + vw, vy + vh, 0, 0, vw, vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, rt->framebuffer());
    }
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
  }
  glDepthMask(GL_TRUE);
  GLbitfield clear = 0;
  if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
    Color bg = cam.background;
    if (cam.clearFlags == CameraClearFlags::Skybox && frame.environment.fog) bg = frame.environment.fogColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (cam.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
  if (clear) glClear(clear);
  glDisable(GL_SCISSOR_TEST);
  DrawScene(frame, cam, pass, cam.clearFlags == CameraClearFlags::Skybox ? sun : nullptr);

  if (rt) {
    ApplyEffects(frame, cam, rt, vw, vh);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, rt->framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, vw, vh, vx, vy, vx + vw, vy + vh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
  }
}

void SceneRenderer::RenderShadowMap(const RenderFrame& frame, const CameraItem& cam, const LightItem& sun,
                                    Mat4& lightViewProj) {
  if (shadowTexSize_ != shadowMapSize) {
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize, shadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowTexSize_ = shadowMapSize;
  }
  Vec3 dir = glm::normalize(sun.direction);
  float radius = shadowDistance * 0.5f;
  Vec3 centre = cam.position + glm::normalize(cam.forward) * radius * 0.8f;
  // Snap the centre to shadow-map texels so edges do not crawl as the camera moves.
  Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 view = glm::lookAtLH(Vec3(0), dir, up);
  float texel = 2 * radius / static_cast<float>(shadowMapSize);
  Vec3 lc = Vec3(view * Vec4(centre, 1));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  centre = Vec3(glm::inverse(view) * Vec4(lc, 1));
  view = glm::lookAtLH(centre - dir * 150.0f, centre, up);
  Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.5f, 300.0f);
  lightViewProj = proj * view;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowMapSize, shadowMapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glDisable(GL_CULL_FACE);
  GlProgram& p = programs_->shadow;
  p.Use();
  p.Set("uViewProj", lightViewProj);
  p.Set("uInstanced", 0);
  Frustum fr(lightViewProj);
  std::vector<const DrawItem*> casters;
  for (const DrawItem& d : frame.draws) {
    if (!d.mesh || !d.material || d.shadows == ShadowCastingMode::Off) continue;
    if (!InMask(cam.cullingMask, d.layer) || !InMask(sun.cullingMask, d.layer)) continue;
    if (BlendOf(*d.material) != kOpaque || d.mesh->triangles.empty()) continue;
    Vec3 c;
    float r;
    WorldSphere(d, c, r);
    if (fr.Sphere(c, r)) casters.push_back(&d);
  }
  std::sort(casters.begin(), casters.end(),
            [](const DrawItem* a, const DrawItem* b) { return std::less<const Mesh*>()(a->mesh, b->mesh); });
  stats_.shadowCasters = static_cast<int>(casters.size());
  for (size_t i = 0; i < casters.size();) {
    size_t j = i + 1;
    while (j < casters.size() && casters[j]->mesh == casters[i]->mesh) ++j;
    if (j - i >= 4) {
      instances_.clear();
      for (size_t k = i; k < j; ++k) instances_.push_back(casters[k]->model);
      DrawInstanced(p, *casters[i]->mesh, instances_);
    } else {
      for (size_t k = i; k < j; ++k) {
        const GpuLink& g = gpu_.MeshArrays(*casters[k]->mesh);
        glBindVertexArray(g.vao);
        p.Set("uModel", casters[k]->model);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
      }
    }
    i = j;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
}

void SceneRenderer::DrawSky(const RenderFrame& frame, const CameraItem& cam, const Mat4& viewProj,
                            const LightItem* sun) {
  (void)cam;
  const Material* sky = frame.environment.skybox;
  if (sky && sky->shader().kind() != ShaderKind::Skybox) sky = nullptr;
  const Shader* def = Shader::Find("Skybox/Gradient");
  auto get = [&](const char* n) {
    if (sky && sky->HasProperty(n)) return sky->GetColor(n);
    return Color::FromVec4(def->FindProperty(n)->value);
  };
  GlProgram& p = programs_->sky;
  p.Use();
  const EnvironmentSettings& env = frame.environment;
  p.Set("uInvViewProj", glm::inverse(viewProj));
  p.Set("uSkyTint", Vec3(get("_SkyTint").ToVec4()));
  p.Set("uHorizon", Vec3(get("_HorizonColor").ToVec4()));
  p.Set("uGround", Vec3(get("_GroundColor").ToVec4()));
  p.Set("uExposure", sky ? sky->GetFloat("_Exposure") : 1.0f);
  p.Set("uSunSize", sky ? sky->GetFloat("_SunSize") : 0.04f);
  p.Set("uSunDir", sun ? glm::normalize(sun->direction) : Vec3(0, -1, 0));
  Color sc = sun ? sun->color * std::min(sun->intensity, 1.5f) : Color::Black();
  p.Set("uSunColor", Vec3(sc.r, sc.g, sc.b));
  p.Set("uFogOn", env.fog ? 1 : 0);
  p.Set("uFogColor", Vec3(env.fogColor.r, env.fogColor.g, env.fogColor.b));
  p.Set("uFogDensity", env.fogDensity);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // the triangle lies on the far plane: only where nothing was drawn
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

void SceneRenderer::SetCommon(GlProgram& p, const RenderFrame& frame, const CameraItem& cam, const Pass& pass) {
  const EnvironmentSettings& env = frame.environment;
  p.Set("uViewProj", pass.viewProj);
  p.Set("uCamPos", cam.position);
  p.Set("uFogOn", env.fog ? 1 : 0);
  p.Set("uFogColor", Vec3(env.fogColor.r, env.fogColor.g, env.fogColor.b));
  p.Set("uFogDensity", env.fogDensity);
  p.Set("uEnvSky", Vec3(env.reflectionSky.ToVec4()));
  p.Set("uEnvHorizon", Vec3(env.reflectionHorizon.ToVec4()));
  p.Set("uEnvGround", Vec3(env.reflectionGround.ToVec4()));
  p.Set("uEnvIntensity", env.reflectionIntensity);
}

void SceneRenderer::SetMaterial(GlProgram& p, const Material& m, int mode) {
  p.Set("uMode", mode);
  const Material* mp = &m;
  ShaderKind k = m.shader().kind();
  Color color = Prop(mp, "_Color", Color::White());
  if (k == ShaderKind::Particle) color = Prop(mp, "_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f)) * 2.0f;
  p.Set("uColor", color);
  glActiveTexture(GL_TEXTURE0 + kUnitMain);
  glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(Tex(mp, "_MainTex"), Fallback(mp, "_MainTex", DefaultTexture::White)));
  p.Set("uMainTex", kUnitMain);
  p.Set("uMainST", m.GetTextureScaleOffset("_MainTex"));
  if (&p != &programs_->lit) return;
  p.Set("uGloss", PropF(mp, "_Glossiness", 0.5f));
  p.Set("uMetal", PropF(mp, "_Metallic", 0));
  Color e = Color::Black();
  if (k == ShaderKind::CarPaint || (k == ShaderKind::Lit && m.IsKeywordEnabled("_EMISSION")))
    e = Prop(mp, "_EmissionColor", Color::Black());
  if (k == ShaderKind::Glow) e = Prop(mp, "_EmissionColor", Color::Black()) * PropF(mp, "_Blend", 0);
  p.Set("uEmission", Vec3(e.r, e.g, e.b));
  p.Set("uWet", PropF(mp, "_BumpStrength", 0));
  p.Set("uDirt", k == ShaderKind::CarPaint ? PropF(mp, "_Blend", 0) : 0.0f);
  Color dc = Prop(mp, "_DirtColor", Color(0.36f, 0.29f, 0.21f, 1));
  p.Set("uDirtColor", Vec3(dc.r, dc.g, dc.b));
  p.Set("uSecondAlpha", PropF(mp, "_SecondAlpha", 0));
  p.Set("uGlossMapScale", PropF(mp, "_GlossMapScale", 0));
  glActiveTexture(GL_TEXTURE0 + kUnitDirt);
  glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(Tex(mp, "_DirtTex"), DefaultTexture::Dirt));
  p.Set("uDirtTex", kUnitDirt);
  glActiveTexture(GL_TEXTURE0 + kUnitDecal);
  glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(Tex(mp, "_DecalsLayer"), DefaultTexture::Clear));
  p.Set("uDecalTex", kUnitDecal);
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::DrawMesh(GlProgram& p, const DrawItem& d) {
  const GpuLink& g = gpu_.MeshArrays(*d.mesh);
  glBindVertexArray(g.vao);
  p.Set("uModel", d.model);
  p.Set("uNormalMat", glm::mat3(glm::transpose(glm::inverse(d.model))));
  glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
}

void SceneRenderer::DrawInstanced(GlProgram& p, const Mesh& mesh, const std::vector<Mat4>& models) {
  const GpuLink& g = gpu_.MeshArrays(mesh);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(Mat4)), models.data(), GL_STREAM_DRAW);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), reinterpret_cast<void*>(i * sizeof(Vec4)));
    glVertexAttribDivisor(3 + i, 1);
  }
  p.Set("uInstanced", 1);
  glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(models.size()));
  p.Set("uInstanced", 0);
  for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(3 + i);
  ++stats_.drawCalls;
  stats_.instanced += static_cast<int>(models.size());
}

void SceneRenderer::DrawScene(const RenderFrame& frame, const CameraItem& cam, Pass& pass, const LightItem* skySun) {
  Frustum fr(pass.viewProj);
  struct Entry {
    int queue;
    float dist;
    int kind;  // 0 mesh, 1 billboards, 2 line, 3 text
    size_t index;
  };
  std::vector<Entry> opaque, transparent;
  std::vector<const DrawItem*> visibleOpaque;
  for (size_t i = 0; i < frame.draws.size(); ++i) {
    const DrawItem& d = frame.draws[i];
    if (!d.mesh || !d.material || d.shadows == ShadowCastingMode::ShadowsOnly || !InMask(cam.cullingMask, d.layer))
      continue;
    if (d.mesh->triangles.empty()) continue;
    Vec3 c;
    float r;
    WorldSphere(d, c, r);
    if (!fr.Sphere(c, r)) {
      ++stats_.culled;
      continue;
    }
    float dist = glm::dot(c - cam.position, cam.forward);
    int q = d.material->renderQueue();
    if (BlendOf(*d.material) == kOpaque && q < kTransparentQueue) opaque.push_back({q, dist, 0, i});
    else transparent.push_back({q, dist, 0, i});
  }
  auto distOf = [&](const Vec3& p) { return glm::dot(p - cam.position, cam.forward); };
  for (size_t i = 0; i < frame.billboards.size(); ++i) {
    const BillboardItem& b = frame.billboards[i];
    if (b.particles.empty() || !InMask(cam.cullingMask, b.layer)) continue;
    Vec3 mid(0);
    for (const auto& pt : b.particles) mid += pt.position;
    mid /= static_cast<float>(b.particles.size());
    transparent.push_back({b.material ? b.material->renderQueue() : 3000, distOf(mid), 1, i});
  }
  for (size_t i = 0; i < frame.lines.size(); ++i) {
    const LineItem& l = frame.lines[i];
    if (l.points.size() < 2 || !InMask(cam.cullingMask, l.layer)) continue;
    transparent.push_back({l.material ? l.material->renderQueue() : 3000, distOf(l.points[0]), 2, i});
  }
  for (size_t i = 0; i < frame.texts.size(); ++i) {
    const TextItem& t = frame.texts[i];
    if (t.glyphs.empty() || !InMask(cam.cullingMask, t.layer)) continue;
    transparent.push_back({t.material ? t.material->renderQueue() : 3000, distOf(Vec3(t.model[3])), 3, i});
  }
  // Opaque things by material and mesh, so that copies of one mesh go in one instanced
  // draw; front to back within those.
  std::sort(opaque.begin(), opaque.end(), [&](const Entry& a, const Entry& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    const DrawItem& da = frame.draws[a.index];
    const DrawItem& db = frame.draws[b.index];
    if (da.material != db.material) return std::less<const Material*>()(da.material, db.material);
    if (da.mesh != db.mesh) return std::less<const Mesh*>()(da.mesh, db.mesh);
    return a.dist < b.dist;
  });
  std::sort(transparent.begin(), transparent.end(), [](const Entry& a, const Entry& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.dist > b.dist;
  });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen
  glActiveTexture(GL_TEXTURE0 + kUnitShadow);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);

  GlProgram* current = nullptr;
  const Material* currentMat = nullptr;
  auto useProgram = [&](GlProgram& p) {
    if (current == &p) return;
    p.Use();
    SetCommon(p, frame, cam, pass);
    if (&p == &programs_->lit) {
      p.Set("uSunDir", pass.sunDir);
      p.Set("uSunColor", Vec3(pass.sunColor.r, pass.sunColor.g, pass.sunColor.b));
      const Color& a = frame.environment.ambient;
      p.Set("uAmbient", Vec3(a.r, a.g, a.b));
      p.Set("uShadowOn", pass.shadowOn && shadowTex_ ? 1 : 0);
      p.Set("uShadowMap", kUnitShadow);
      p.Set("uShadowMat", pass.lightViewProj);
      p.Set("uShadowStrength", pass.shadowStrength);
      p.Set("uPointCount", pass.pointCount);
      p.SetArray("uPointPos", pass.pointPos, 4);
      p.SetArray("uPointColor", pass.pointColor, 4);
      p.SetArray("uSpotDir", pass.spotDir, 4);
    }
    p.Set("uInstanced", 0);
    current = &p;
    currentMat = nullptr;
  };
  auto drawMeshItem = [&](const DrawItem& d, bool draw) {
    const Material& m = *d.material;
    ShaderKind k = m.shader().kind();
    GlProgram& p = IsLitKind(k) ? programs_->lit : programs_->unlit;
    useProgram(p);
    if (currentMat != &m) {
      int mode = IsLitKind(k) ? LitMode(k) : (k == ShaderKind::Error ? 1 : k == ShaderKind::Stars ? 2 : BlendOf(m) == kAdditive ? 3 : 0);
      SetMaterial(p, m, mode);
      SetBlend(BlendOf(m));
      glDepthMask(BlendOf(m) == kOpaque && m.renderQueue() >= 2000 ? GL_TRUE : GL_FALSE);
      if (k == ShaderKind::Stars || m.renderQueue() < 2000) glDepthMask(GL_FALSE);
      currentMat = &m;
    }
    if (&p == &programs_->lit) p.Set("uReceive", d.receiveShadows ? 1 : 0);
    if (k == ShaderKind::Stars) p.Set("uObjectCenter", Vec3(d.model[3]));
    if (!draw) return;
    // Glass shows its far side; a star dome is seen from inside.
    const bool twoSided = d.shadows == ShadowCastingMode::TwoSided || k == ShaderKind::Glass || k == ShaderKind::Stars;
    if (twoSided) glDisable(GL_CULL_FACE);
    DrawMesh(p, d);
    if (twoSided) glEnable(GL_CULL_FACE);
  };

  auto batchable = [](const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.material == b.material && a.receiveShadows == b.receiveShadows &&
           a.shadows != ShadowCastingMode::TwoSided && b.shadows != ShadowCastingMode::TwoSided &&
           a.material->shader().kind() != ShaderKind::Stars;
  };
  for (size_t i = 0; i < opaque.size();) {
    const DrawItem& d = frame.draws[opaque[i].index];
    size_t j = i + 1;
    while (j < opaque.size() && batchable(d, frame.draws[opaque[j].index])) ++j;
    if (j - i >= 4) {
      drawMeshItem(d, false);  // sets program and material
      instances_.clear();
      for (size_t k = i; k < j; ++k) {
        instances_.push_back(frame.draws[opaque[k].index].model);
        visibleOpaque.push_back(&frame.draws[opaque[k].index]);
      }
      DrawInstanced(*current, *d.mesh, instances_);
    } else {
      for (size_t k = i; k < j; ++k) {
        drawMeshItem(frame.draws[opaque[k].index], true);
        visibleOpaque.push_back(&frame.draws[opaque[k].index]);
      }
    }
    i = j;
  }
  if (cam.clearFlags == CameraClearFlags::Skybox) {
    // After the opaque things, so only the uncovered pixels pay for the sky.
    DrawSky(frame, cam, pass.viewProj, skySun);
    current = nullptr;
    glEnable(GL_CULL_FACE);
  }
  glDepthMask(GL_FALSE);
  if (!frame.projectors.empty()) {
    DrawProjectors(frame, cam, pass, visibleOpaque);
    current = nullptr;
  }

  // Transparent things, back to front.
  const Vec3 camRight = Vec3(glm::inverse(cam.view)[0]);
  const Vec3 camUp = Vec3(glm::inverse(cam.view)[1]);
  std::vector<float> verts;
  for (const Entry& e : transparent) {
    if (e.kind == 0) {
      drawMeshItem(frame.draws[e.index], true);
      continue;
    }
    current = nullptr;  // the dynamic program takes over
    verts.clear();
    if (e.kind == 1) {
      const BillboardItem& b = frame.billboards[e.index];
      for (const auto& pt : b.particles) {
        float h = pt.size * 0.5f;
        float s = std::sin(glm::radians(pt.rotation)), c = std::cos(glm::radians(pt.rotation));
        Vec3 r = (camRight * c + camUp * s) * h, u = (camUp * c - camRight * s) * h;
        Vec3 p0 = pt.position - r - u, p1 = pt.position + r - u, p2 = pt.position + r + u, p3 = pt.position - r + u;
        PushVertex(verts, p0, {0, 1}, pt.color);
        PushVertex(verts, p1, {1, 1}, pt.color);
        PushVertex(verts, p2, {1, 0}, pt.color);
        PushVertex(verts, p0, {0, 1}, pt.color);
        PushVertex(verts, p2, {1, 0}, pt.color);
        PushVertex(verts, p3, {0, 0}, pt.color);
      }
      DrawDynamic(verts, b.material, 0, Mat4(1.0f), nullptr, frame, cam, pass, Color::White());
    } else if (e.kind == 2) {
      const LineItem& l = frame.lines[e.index];
      std::vector<Vec3> pts = l.points;
      if (l.loop) pts.push_back(pts.front());
      const size_t n = pts.size();
      std::vector<Vec3> side(n);
      for (size_t i = 0; i < n; ++i) {
        Vec3 dir = i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        if (i > 0 && i + 1 < n) dir = pts[i + 1] - pts[i - 1];
        Vec3 toCam = cam.position - pts[i];
        Vec3 sd = glm::cross(dir, toCam);
        float len = glm::length(sd);
        side[i] = len > 1e-6f ? sd / len : camRight;
      }
      for (size_t i = 0; i + 1 < n; ++i) {
        float t0 = static_cast<float>(i) / (n - 1), t1 = static_cast<float>(i + 1) / (n - 1);
        float w0 = (l.startWidth + (l.endWidth - l.startWidth) * t0) * 0.5f;
        float w1 = (l.startWidth + (l.endWidth - l.startWidth) * t1) * 0.5f;
        Color c0 = l.startColor + (l.endColor - l.startColor) * t0, c1 = l.startColor + (l.endColor - l.startColor) * t1;
        Vec3 a0 = pts[i] - side[i] * w0, a1 = pts[i] + side[i] * w0;
        Vec3 b0 = pts[i + 1] - side[i + 1] * w1, b1 = pts[i + 1] + side[i + 1] * w1;
        PushVertex(verts, a0, {t0, 1}, c0);
        PushVertex(verts, b0, {t1, 1}, c1);
        PushVertex(verts, b1, {t1, 0}, c1);
        PushVertex(verts, a0, {t0, 1}, c0);
        PushVertex(verts, b1, {t1, 0}, c1);
        PushVertex(verts, a1, {t0, 0}, c0);
      }
      DrawDynamic(verts, l.material, 1, Mat4(1.0f), nullptr, frame, cam, pass, Color::White());
    } else {
      const TextItem& t = frame.texts[e.index];
      for (const auto& g : t.glyphs) {
        Color c = Color::White();
        PushVertex(verts, Vec3(g.p0.x, g.p0.y, 0), g.uv0, c);
        PushVertex(verts, Vec3(g.p1.x, g.p0.y, 0), {g.uv1.x, g.uv0.y}, c);
        PushVertex(verts, Vec3(g.p1.x, g.p1.y, 0), g.uv1, c);
        PushVertex(verts, Vec3(g.p0.x, g.p0.y, 0), g.uv0, c);
        PushVertex(verts, Vec3(g.p1.x, g.p1.y, 0), g.uv1, c);
        PushVertex(verts, Vec3(g.p0.x, g.p1.y, 0), {g.uv0.x, g.uv1.y}, c);
      }
      DrawDynamic(verts, t.material, 2, t.model, t.atlas, frame, cam, pass, t.color);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void SceneRenderer::DrawDynamic(const std::vector<float>& vertices, const Material* material, int mode,
                                const Mat4& model, const Texture* texture, const RenderFrame& frame,
                                const CameraItem& cam, const Pass& pass, const Color& tint) {
  if (vertices.empty()) return;
  GlProgram& p = programs_->dynamic;
  p.Use();
  SetCommon(p, frame, cam, pass);
  p.Set("uModel", model);
  p.Set("uMode", mode);
  Color c = tint;
  if (material) {
    ShaderKind k = material->shader().kind();
    if (k == ShaderKind::Particle || material->HasProperty("_TintColor"))
      c = c * Prop(material, "_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
    else if (material->HasProperty("_Color"))
      c = c * material->GetColor("_Color");
    // Particles double their tint (0.5 grey is neutral); other kinds do not.
    if (mode == 0 && k != ShaderKind::Particle) c = c * 0.5f;
  } else if (mode == 0) {
    c = c * 0.5f;
  }
  p.Set("uColor", c);
  int blend = material ? BlendOf(*material) : kAlpha;
  if (blend == kOpaque) blend = kAlpha;
  p.Set("uAdditive", blend == kAdditive ? 1 : 0);
  SetBlend(blend);
  glActiveTexture(GL_TEXTURE0);
  const Texture* tex = texture ? texture : Tex(material, "_MainTex");
  DefaultTexture fb = mode == 0 ? Fallback(material, "_MainTex", DefaultTexture::Particle) : DefaultTexture::White;
  glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(tex, fb));
  p.Set("uMainTex", 0);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kDynFloats));
  ++stats_.drawCalls;
  glEnable(GL_CULL_FACE);
}

void SceneRenderer::DrawProjectors(const RenderFrame& frame, const CameraItem& cam, const Pass& pass,
                                   const std::vector<const DrawItem*>& visible) {
  GlProgram& p = programs_->projector;
  p.Use();
  SetCommon(p, frame, cam, pass);
  SetBlend(kAdditive);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  for (const ProjectorItem& pr : frame.projectors) {
    if (!pr.material || !InMask(cam.cullingMask, pr.layer)) continue;
    const Material* m = pr.material;
    p.Set("uProjector", pr.viewProj);
    p.Set("uProjDir", glm::normalize(pr.direction));
    p.Set("uColor", Prop(m, "_Color", Color::White()));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(Tex(m, "_ShadowTex"), Fallback(m, "_ShadowTex", DefaultTexture::Particle)));
    p.Set("uCookie", 0);
    glActiveTexture(GL_TEXTURE0 + 2);
    glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(Tex(m, "_FalloffTex"), DefaultTexture::White));
    p.Set("uFalloff", 2);
    glActiveTexture(GL_TEXTURE0);
    Frustum fr(pr.viewProj);
    for (const DrawItem* d : visible) {
      if (InMask(pr.ignoreLayers, d->layer)) continue;
      Vec3 c;
      float r;
      WorldSphere(*d, c, r);
      if (!fr.Sphere(c, r)) continue;
      DrawMesh(p, *d);
    }
  }
}

void SceneRenderer::Fullscreen(GlProgram& p, RenderTexture* dst, int w, int h) {
  (void)p;
  glBindFramebuffer(GL_FRAMEBUFFER, dst ? dst->framebuffer() : 0);
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  if (dst) dst->written = true;
}

void SceneRenderer::Blit(RenderTexture& src, RenderTexture& dst, const Material* material) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, src.colorTexture());
  if (material && material->shader().kind() == ShaderKind::Glitch) {
    GlProgram& p = programs_->glitch;
    p.Use();
    p.Set("uSource", 0);
    p.Set("uTime", time_);
    p.Set("uIntensity", 1.0f);
    p.Set("uGlitchInterval", material->GetFloat("_GlitchInterval"));
    p.Set("uGlitchRate", material->GetFloat("_GlitchRate"));
    p.Set("uRes", Vec2(std::max(1.0f, material->GetFloat("_ResHorizontal")), std::max(1.0f, material->GetFloat("_ResVertical"))));
    p.Set("uWhiteNoise", material->GetFloat("_WhiteNoiseIntensity"));
    p.Set("uWaveNoise", material->GetFloat("_WaveNoiseIntensity"));
    p.Set("uGlitchColor", material->GetColor("_GlitchColor"));
    p.Set("uBlock", material->GetFloat("_BlockGlitchEnabled"));
    p.Set("uShake", material->GetFloat("_ShakeGlitchEnabled"));
    p.Set("uScanline", material->GetFloat("_ScanlineGlitchEnabled"));
    p.Set("uRGBShift", material->GetFloat("_RGBShiftIntensity"));
    Fullscreen(p, &dst, dst.width(), dst.height());
    return;
  }
  GlProgram& p = programs_->blit;
  p.Use();
  p.Set("uSource", 0);
  p.Set("uColor", material && material->HasProperty("_Color") ? material->GetColor("_Color") : Color::White());
  Fullscreen(p, &dst, dst.width(), dst.height());
}

void SceneRenderer::RunPost(const PostProcessSettings& s, RenderTexture& src, RenderTexture& dst, float time) {
  const int w = src.width(), h = src.height();
  const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
  unsigned bloomTex = gpu_.DefaultTextureName(DefaultTexture::Black);
  if (s.bloom && s.bloomIntensity > 0) {
    RenderTexture& a = Temp(hw, hh, 3);
    RenderTexture& b = Temp(hw, hh, 4);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src.colorTexture());
    programs_->bright.Use();
    programs_->bright.Set("uSource", 0);
    programs_->bright.Set("uThreshold", s.bloomThreshold);
    Fullscreen(programs_->bright, &a, hw, hh);
    for (int pass = 0; pass < 2; ++pass) {
      programs_->blur.Use();
      programs_->blur.Set("uSource", 0);
      glBindTexture(GL_TEXTURE_2D, a.colorTexture());
      programs_->blur.Set("uStep", Vec2(1.0f / hw, 0));
      Fullscreen(programs_->blur, &b, hw, hh);
      glBindTexture(GL_TEXTURE_2D, b.colorTexture());
      programs_->blur.Set("uStep", Vec2(0, 1.0f / hh));
      Fullscreen(programs_->blur, &a, hw, hh);
    }
    bloomTex = a.colorTexture();
  }
  RenderTexture* out = &dst;
  RenderTexture* glitchSrc = &src;
  if (s.NeedsComposite()) {
    RenderTexture& mid = s.glitch ? Temp(w, h, 5) : dst;
    GlProgram& p = programs_->composite;
    p.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src.colorTexture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomTex);
    glActiveTexture(GL_TEXTURE0);
    p.Set("uSource", 0);
    p.Set("uBloom", 1);
    p.Set("uBloomIntensity", s.bloom ? s.bloomIntensity : 0.0f);
    p.Set("uTint", s.colorTint);
    p.Set("uVignette", s.vignette);
    p.Set("uBrightness", s.brightness);
    p.Set("uContrast", s.contrast);
    p.Set("uSaturation", s.saturation);
    Fullscreen(p, &mid, w, h);
    glitchSrc = &mid;
  }
  if (s.glitch) {
    GlProgram& p = programs_->glitch;
    p.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glitchSrc->colorTexture());
    p.Set("uSource", 0);
    p.Set("uTime", time);
    p.Set("uIntensity", s.glitchIntensity);
    p.Set("uGlitchInterval", 5.0f);
    p.Set("uGlitchRate", 0.9f);
    p.Set("uRes", Vec2(640, 480));
    p.Set("uWhiteNoise", 1.0f);
    p.Set("uWaveNoise", 1.0f);
    p.Set("uGlitchColor", Color::White());
    p.Set("uBlock", 1.0f);
    p.Set("uShake", 1.0f);
    p.Set("uScanline", 1.0f);
    p.Set("uRGBShift", 1.0f);
    Fullscreen(p, out, w, h);
  } else if (glitchSrc == &src) {
    Blit(src, dst, nullptr);
  }
}

void SceneRenderer::ApplyEffects(const RenderFrame& frame, const CameraItem& cam, RenderTexture*& current, int w,
                                 int h) {
  int slot = 1;
  for (const CameraItem::Effect& e : cam.effects) {
    RenderTexture& dst = Temp(w, h, slot);
    if (e.settings) {
      RunPost(*e.settings, *current, dst, frame.time);
    } else if (e.component && runImageEffect) {
      runImageEffect(*e.component, *current, dst);
    }
    if (dst.written) {
      current = &dst;
      slot = slot == 1 ? 2 : 1;
    }
  }
}

}  // namespace kc
