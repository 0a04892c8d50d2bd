/*
 * Draws one camera's view of a frame: an optional depth prepass, opaque meshes, sky, projector
 * light, then blended items. Draw runs these in order and passes them a State that remembers the
 * last program and material, so repeated setup is skipped. DrawOpaque also fills visibleOpaque_,
 * whose meshes DrawProjectors draws again. A step that binds a program without UseProgram must be
 * matched by clearing State::current, or the next mesh would draw with the wrong program. Lit
 * programs are built on first use, one per combination of mode and picture settings, and kept in
 * lit_.
 */
#include "platform/render/MainPass.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "platform/render/DynamicGeometry.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/render/shaders/FullscreenShaders.h"
#include "platform/render/shaders/MeshShaders.h"

namespace kc {

// A scene program and the pass whose shared uniforms it holds (uniforms stay with the
// program, so switching back to it within a pass needs no new ones).
struct MainPass::Scene {
  GlProgram program;
  bool lit = false;
  // Matches passCount_ when the shared uniforms already belong to the running Draw call.
  uint64_t pass = 0;
};

struct MainPass::Programs {
  Scene unlit, projector, dynamic, sky;
  GlProgram depth;
};

// What one Draw call keeps while it goes: the program and material last set up.
struct MainPass::State {
  // These are references, so a State must not outlive the Draw call that made it.
  const RenderFrame& frame;
  const CameraPass& pass;
  RenderStats& stats;
  const PictureSettings& picture;
  Scene* current = nullptr;
  // Null forces the next mesh to set its material again.
  const Material* currentMat = nullptr;
};

namespace {
// The result becomes the SHADOW_TAPS define and part of the key in LitProgram, so each count gets
// a program of its own.
int ShadowTaps(const PictureSettings& s) {
  switch (s.shadows) {
    case ShadowFilter::Off:
      return 0;
    case ShadowFilter::Hard:
      return 1;
    case ShadowFilter::Soft:
      return 4;
    case ShadowFilter::Softer:
      return 9;
  }
  return 1;
}
}  // namespace

// The programs are built before any vertex array or buffer is generated. A failed build throws,
// and the destructor does not run for a half-constructed object, so names made earlier would stay
// behind.
MainPass::MainPass(GpuResources& gpu) : gpu_(gpu), programs_(std::make_unique<Programs>()) {
  const std::string common = shaders::kCommonFragment;
  Programs& P = *programs_;
  P.unlit.program.BuildOrThrow(shaders::kMeshVertex, common + shaders::kUnlitFragment, "unlit");
  P.projector.program.BuildOrThrow(shaders::kProjectorVertex, common + shaders::kProjectorFragment,
                                   "projector");
  P.dynamic.program.BuildOrThrow(shaders::kDynamicVertex, common + shaders::kDynamicFragment, "dynamic");
  P.sky.program.BuildOrThrow(shaders::kFullscreenVertex, common + shaders::kSkyFragment, "sky");
  P.depth.BuildOrThrow(shaders::kShadowVertex, shaders::kShadowFragment, "depth");
  // The core profile requires a bound vertex array even for the sky, which reads no vertex
  // attributes.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &dynVao_);
  glGenBuffers(1, &dynVbo_);
  glBindVertexArray(dynVao_);
  // Each glVertexAttribPointer call below captures the buffer bound at that moment, so this must
  // come first.
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  // Position, uv and colour start at bytes 0, 12 and 20. This layout must agree with the order in
  // which the vertex builders fill vertices_.
  const GLsizei stride = kDynamicFloats * sizeof(float);
  glEnableVertexAttribArray(Attr(VertexAttr::Position));
  glVertexAttribPointer(Attr(VertexAttr::Position), 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(Attr(VertexAttr::UV));
  glVertexAttribPointer(Attr(VertexAttr::UV), 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(Attr(VertexAttr::Color));
  glVertexAttribPointer(Attr(VertexAttr::Color), 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
}

MainPass::~MainPass() {
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &dynVao_);
  glDeleteBuffers(1, &dynVbo_);
}

// The 4 are the Scene programs built up front: unlit, projector, dynamic and sky.
int MainPass::programCount() const { return 4 + static_cast<int>(lit_.size()); }

MainPass::Scene& MainPass::LitProgram(ShaderMode mode, const PictureSettings& s) {
  const int taps = ShadowTaps(s);
  // Packs the choices into separate bits: mode in 0 to 3, pixel lights in 4, taps in 5 to 8, then
  // three flags. Mode 2 with pixel lights and 4 taps gives 2 + 16 + 128 = 146. A mode of 16 or
  // more would run into the pixel light bit.
  const int key = static_cast<int>(mode) | (s.pixelLights ? 1 << 4 : 0) | (taps << 5) |
                  (s.hemisphereAmbient ? 1 << 9 : 0) | (s.reflections ? 1 << 10 : 0) |
                  (s.toneMapping ? 1 << 11 : 0);
  auto& slot = lit_[key];
  if (!slot) {
    // The Scene is allocated on its own, so the pointer in State::current stays good when lit_
    // takes in more programs.
    slot = std::make_unique<Scene>();
    slot->lit = true;
    std::string modeName;
// Expands to one test per shader mode and leaves the GLSL name of the matching one in modeName.
#define KC_MODE_NAME(cpp, glsl, value) \
  if (mode == ShaderMode::cpp) modeName = #glsl;
    KC_SHADER_MODES(KC_MODE_NAME)
#undef KC_MODE_NAME
    const std::string defines = "#define LIT_MODE " + modeName + "\n#define PIXEL_LIGHTS " +
                                (s.pixelLights ? "1" : "0") + "\n#define SHADOW_TAPS " +
                                std::to_string(taps) + "\n#define HEMI " + (s.hemisphereAmbient ? "1" : "0") +
                                "\n#define REFLECT " + (s.reflections ? "1" : "0") + "\n#define TONEMAP " +
                                (s.toneMapping ? "1" : "0") + "\n";
    // The defines go in front of both sources so that the shader text after them can test them.
    slot->program.BuildOrThrow(defines + shaders::kMeshVertex,
                               defines + shaders::kCommonFragment + shaders::kLitFragment, "lit");
  }
  return *slot;
}

void MainPass::Clear(const RenderFrame& frame, const CameraItem& cam) {
  // glClear obeys the write masks, so a mask left off by earlier drawing would keep old depth or
  // colour in place.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  GLbitfield clear = 0;
  if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
    Color bg = cam.background;
    // With fog on, a skybox camera clears to the fog colour; DrawSky later covers the pixels no
    // mesh has written.
    if (cam.clearFlags == CameraClearFlags::Skybox && frame.environment.fog) bg = frame.environment.fogColor;
    // Alpha is the glow of the picture: the background has none.
    glClearColor(bg.r, bg.g, bg.b, 0);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (cam.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
  if (clear) glClear(clear);
  glDisable(GL_SCISSOR_TEST);
}

void MainPass::Draw(const RenderFrame& frame, const CameraPass& pass, const DrawList& list,
                    RenderStats& stats) {
  // Static because State keeps a reference to it when the pass brings no picture settings.
  static const PictureSettings kDefault;
  State s{frame, pass, stats, pass.picture ? *pass.picture : kDefault};
  // A new number makes the shared uniforms of the Scene programs stale, so UseProgram sends them
  // again for this camera.
  ++passCount_;
  Clear(frame, *pass.camera);
  glEnable(GL_DEPTH_TEST);
  // Equal depth must pass: after a prepass the colour pass meets its own depth, and projectors
  // redraw meshes that are already in the depth buffer.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // left-handed world: front faces wind clockwise on screen
  // The shadow map keeps its own unit for the whole pass. Unit 0 is made active again because
  // later code binds textures there.
  glActiveTexture(GL_TEXTURE0 + kUnitShadow);
  glBindTexture(GL_TEXTURE_2D, pass.shadowMap);
  glActiveTexture(GL_TEXTURE0);

  if (s.picture.depthPrepass) DrawDepth(list, s);
  DrawOpaque(list, s);
  if (pass.camera->clearFlags == CameraClearFlags::Skybox) {
    // After the opaque things, so only the uncovered pixels pay for the sky.
    DrawSky(s);
    // DrawSky bound its program directly and switched culling off; both are put right for the
    // steps that follow.
    s.current = nullptr;
    glEnable(GL_CULL_FACE);
  }
  // Projector light and blended items are tested against the opaque depth but must not hide one
  // another.
  glDepthMask(GL_FALSE);
  if (!frame.projectors.empty()) {
    DrawProjectors(s);
    s.current = nullptr;
  }
  DrawTransparent(list, s);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  stats.programs = programCount();
}

// Works in three steps: nothing if the program is already current, only a bind if it has this
// pass's uniforms, and otherwise a bind plus all shared uniforms.
void MainPass::UseProgram(Scene& sp, State& s) {
  if (s.current == &sp) return;
  GlProgram& p = sp.program;
  p.Use();
  s.current = &sp;
  // Material uniforms live in the program, so those set on the previous one do not count here.
  s.currentMat = nullptr;
  if (sp.pass == passCount_) return;
  sp.pass = passCount_;
  const CameraPass& pass = s.pass;
  SetCommon(p, s.frame, pass);
  p.Set("uInstanced", 0);
  if (!sp.lit) return;
  p.Set("uSunDir", pass.sunDir);
  p.Set("uSunColor", pass.sunLinear);
  p.Set("uAmbient", pass.ambient);
  p.Set("uAmbientSky", pass.ambientSky);
  p.Set("uAmbientGround", pass.ambientGround);
  // Without a shadow map texture the flag goes to 0, even if the pass asks for shadows.
  p.Set("uShadowOn", pass.shadowOn && pass.shadowMap ? 1 : 0);
  p.Set("uShadowMap", kUnitShadow);
  p.Set("uShadowMat", pass.lightViewProj);
  p.Set("uShadowStrength", pass.shadowStrength);
  p.Set("uShadowTexel", pass.shadowTexel);
  p.Set("uShadowNormalBias", pass.shadowNormalBias);
  p.Set("uPointCount", pass.pointCount);
  // The arrays go up at full length whatever pointCount is, so pass must hold kMaxPointLights
  // entries in each.
  p.SetArray("uPointPos", pass.pointPos, kMaxPointLights);
  p.SetArray("uPointColor", pass.pointColor, kMaxPointLights);
  p.SetArray("uSpotDir", pass.spotDir, kMaxPointLights);
  p.Set("uMainTex", kUnitMain);
  p.Set("uDirtTex", kUnitDirt);
  p.Set("uDecalTex", kUnitDecal);
}

void MainPass::SetMaterial(Scene& sp, const Material& m, ShaderMode mode, Blend blend) {
  GlProgram& p = sp.program;
  const Material* mp = &m;
  ShaderKind k = m.shader().kind();
  Color color = Prop(mp, "_Color", Color::White());
  // The default tint of 0.5 doubles to 1, a neutral factor.
  if (k == ShaderKind::Particle) color = Prop(mp, "_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f)) * 2.0f;
  const Texture* main = Tex(mp, "_MainTex");
  glActiveTexture(GL_TEXTURE0 + kUnitMain);
  glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(main, Fallback(mp, "_MainTex", DefaultTexture::White)));
  p.Set("uMainST", m.GetTextureScaleOffset("_MainTex"));
  p.Set("uBlended", blend == Blend::Opaque ? 0 : 1);
  // Unlit programs take the colour as stored and use none of the uniforms below.
  if (!sp.lit) {
    p.Set("uMode", mode);
    p.Set("uColor", color);
    p.Set("uMainTex", kUnitMain);
    return;
  }
  // Lit programs light in linear terms: the colour is decoded here, texels in the shader.
  p.Set("uColor", Vec4(Linear(color), color.a));
  // Counts only the material's own picture: with a fallback texture main is null and the flag is
  // 0.
  p.Set("uMainAlpha", main && main->format() == Texture::Format::RGBA8 && main->hasTransparency() ? 1 : 0);
  p.Set("uGloss", PropF(mp, "_Glossiness", 0.5f));
  p.Set("uMetal", PropF(mp, "_Metallic", 0));
  Color e = Color::Black();
  // Car paint emits whenever it has an emission colour, while a Lit material also needs its
  // keyword. For Glow, _Blend scales the emission; for car paint the same property is the amount
  // of dirt.
  if (k == ShaderKind::CarPaint || (k == ShaderKind::Lit && m.IsKeywordEnabled("_EMISSION")))
    e = Prop(mp, "_EmissionColor", Color::Black());
  if (k == ShaderKind::Glow) e = Prop(mp, "_EmissionColor", Color::Black()) * PropF(mp, "_Blend", 0);
  p.Set("uEmission", Linear(e));
  p.Set("uWet", PropF(mp, "_BumpStrength", 0));
  p.Set("uDirt", k == ShaderKind::CarPaint ? PropF(mp, "_Blend", 0) : 0.0f);
  Color dc = Prop(mp, "_DirtColor", Color(0.36f, 0.29f, 0.21f, 1));
  p.Set("uDirtColor", Vec3(dc.r, dc.g, dc.b));
  p.Set("uSecondAlpha", PropF(mp, "_SecondAlpha", 0));
  p.Set("uGlossMapScale", PropF(mp, "_GlossMapScale", 0));
  // Other kinds leave the last dirt texture bound, with uDirt already set to 0 above.
  if (k == ShaderKind::CarPaint) {
    glActiveTexture(GL_TEXTURE0 + kUnitDirt);
    glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(Tex(mp, "_DirtTex"), DefaultTexture::Dirt));
  }
  if (k == ShaderKind::Glass) {
    glActiveTexture(GL_TEXTURE0 + kUnitDecal);
    glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(Tex(mp, "_DecalsLayer"), DefaultTexture::Clear));
  }
  glActiveTexture(GL_TEXTURE0);
}

// Sets up program and material for a mesh item; draws it when draw is set.
void MainPass::DrawMeshItem(const DrawItem& d, bool draw, State& s) {
  const Material& m = *d.material;
  const ShaderKind k = m.shader().kind();
  const ShaderMode mode = ModeOf(m);
  Scene& p = ProgramOf(mode) == SceneProgram::Lit ? LitProgram(mode, s.picture) : programs_->unlit;
  UseProgram(p, s);
  // Compared by address: consecutive meshes with the same material skip its uniforms, textures and
  // blend state.
  if (s.currentMat != &m) {
    const Blend blend = BlendOf(m);
    SetMaterial(p, m, mode, blend);
    SetBlend(blend);
    // Opaque materials queued before Geometry, and stars, act as background and must not hide what
    // is drawn later.
    const bool writesDepth =
        blend == Blend::Opaque && m.renderQueue() >= Queue(RenderQueue::Geometry) && k != ShaderKind::Stars;
    glDepthMask(writesDepth ? GL_TRUE : GL_FALSE);
    s.currentMat = &m;
  }
  // Set for each item, outside the material check, because items that share a material can differ
  // here.
  if (p.lit) p.program.Set("uReceive", d.receiveShadows ? 1 : 0);
  // The fourth column of the model matrix is the object's position.
  if (k == ShaderKind::Stars) p.program.Set("uObjectCenter", Vec3(d.model[3]));
  if (!draw) return;
  // Glass shows its far side; a star dome is seen from inside.
  const bool twoSided =
      d.shadows == ShadowCastingMode::TwoSided || k == ShaderKind::Glass || k == ShaderKind::Stars;
  if (twoSided) glDisable(GL_CULL_FACE);
  DrawMesh(gpu_, p.program, d, s.stats);
  if (twoSided) glEnable(GL_CULL_FACE);
}

// The depth of every opaque mesh first, so that the colour pass shades each pixel once.
void MainPass::DrawDepth(const DrawList& list, State& s) {
  const RenderFrame& frame = s.frame;
  GlProgram& p = programs_->depth;
  p.Use();
  p.Set("uViewProj", s.pass.viewProj);
  p.Set("uInstanced", 0);
  // The depth program is not a Scene, so the State must forget whichever one was bound before.
  s.current = nullptr;
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  for (const DrawEntry& e : list.opaque) {
    const DrawItem& d = frame.draws[e.index];
    const ShaderKind k = d.material->shader().kind();
    // Follows the depth rule of DrawMeshItem: depth laid down for a background mesh would reject
    // things drawn behind it.
    if (k == ShaderKind::Stars || d.material->renderQueue() < Queue(RenderQueue::Geometry)) continue;
    const bool twoSided = d.shadows == ShadowCastingMode::TwoSided;
    if (twoSided) glDisable(GL_CULL_FACE);
    DrawMeshDepth(gpu_, p, d, s.stats);
    if (twoSided) glEnable(GL_CULL_FACE);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void MainPass::DrawOpaque(const DrawList& list, State& s) {
  const RenderFrame& frame = s.frame;
  const auto& opaque = list.opaque;
  // Holds pointers into frame.draws, so it is refilled on each Draw and must not be read after the
  // frame changes.
  visibleOpaque_.clear();
  // One setup serves a whole batch, so whatever DrawMeshItem would set per item has to be equal:
  // the receive flag, the culling and a star dome's centre.
  auto batchable = [](const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.material == b.material && a.receiveShadows == b.receiveShadows &&
           a.shadows != ShadowCastingMode::TwoSided && b.shadows != ShadowCastingMode::TwoSided &&
           a.material->shader().kind() != ShaderKind::Stars;
  };
  for (size_t i = 0; i < opaque.size();) {
    const DrawItem& d = frame.draws[opaque[i].index];
    size_t j = i + 1;
    while (j < opaque.size() && batchable(d, frame.draws[opaque[j].index])) ++j;
    // Only neighbours in the list are joined. Five matching items in a row become one instanced
    // draw; a run of three is drawn one by one.
    if (j - i >= 4) {
      DrawMeshItem(d, false, s);  // sets program and material
      instances_.models.clear();
      for (size_t k = i; k < j; ++k) {
        instances_.models.push_back(frame.draws[opaque[k].index].model);
        visibleOpaque_.push_back(&frame.draws[opaque[k].index]);
      }
      // s.current is the program that DrawMeshItem has just selected.
      instances_.Draw(gpu_, s.current->program, *d.mesh, instances_.models, s.stats);
    } else {
      for (size_t k = i; k < j; ++k) {
        DrawMeshItem(frame.draws[opaque[k].index], true, s);
        visibleOpaque_.push_back(&frame.draws[opaque[k].index]);
      }
    }
    i = j;
  }
}

void MainPass::DrawSky(State& s) {
  const RenderFrame& frame = s.frame;
  const LightItem* sun = s.pass.sun;
  const Material* sky = frame.environment.skybox;
  // A material of another kind is ignored, and the sky then uses the gradient shader's default
  // colours.
  if (sky && sky->shader().kind() != ShaderKind::Skybox) sky = nullptr;
  const Shader* def = Shader::Find("Skybox/Gradient");
  auto get = [&](const char* n) {
    if (sky && sky->HasProperty(n)) return sky->GetColor(n);
    return Color::FromVec4(def->FindProperty(n)->value);
  };
  GlProgram& p = programs_->sky.program;
  p.Use();
  const EnvironmentSettings& env = frame.environment;
  p.Set("uInvViewProj", glm::inverse(s.pass.viewProj));
  p.Set("uSkyTint", Vec3(get("_SkyTint").ToVec4()));
  p.Set("uHorizon", Vec3(get("_HorizonColor").ToVec4()));
  p.Set("uGround", Vec3(get("_GroundColor").ToVec4()));
  p.Set("uSkyExposure", sky ? sky->GetFloat("_Exposure") : 1.0f);
  p.Set("uSunSize", sky ? sky->GetFloat("_SunSize") : 0.04f);
  p.Set("uSunDir", sun ? glm::normalize(sun->direction) : Vec3(0, -1, 0));
  // The intensity is capped for the sky: a sun of intensity 3 is drawn with 1.5 times its colour.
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
  // No buffer feeds these three vertices, so the vertex shader has to make the positions itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++s.stats.drawCalls;
}

void MainPass::DrawProjectors(State& s) {
  const RenderFrame& frame = s.frame;
  const CameraItem& cam = *s.pass.camera;
  GlProgram& p = programs_->projector.program;
  p.Use();
  SetCommon(p, frame, s.pass);
  SetBlend(Blend::Additive);
  glDepthMask(GL_FALSE);
  glDepthFunc(GL_LEQUAL);
  const PixelRect& viewport = s.pass.viewport;  // the main pass scissors to it
  for (const ProjectorItem& pr : frame.projectors) {
    // A projector on a layer the camera does not show adds no light.
    if (!pr.material || !InMask(cam.cullingMask, pr.layer)) continue;
    const Material* m = pr.material;
    // The light is added: a black or clear colour adds nothing (a traffic car's neon off).
    const Color tint = Prop(m, "_Color", Color::White());
    if (tint.a <= 0 || (tint.r <= 0 && tint.g <= 0 && tint.b <= 0)) continue;
    PixelRect rect;
    if (!ScreenRect(pr.viewProj, s.pass.viewProj, viewport, rect)) continue;
    p.Set("uProjector", pr.viewProj);
    p.Set("uProjDir", glm::normalize(pr.direction));
    p.Set("uColor", tint);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(Tex(m, "_ShadowTex"),
                                                       Fallback(m, "_ShadowTex", DefaultTexture::Particle)));
    p.Set("uCookie", 0);
    // The cookie sits on unit 0 and the falloff on unit 2; a material without a falloff texture
    // gets plain white.
    glActiveTexture(GL_TEXTURE0 + 2);
    glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(Tex(m, "_FalloffTex"), DefaultTexture::White));
    p.Set("uFalloff", 2);
    glActiveTexture(GL_TEXTURE0);
    // Only the pixels under the projector's volume can take its light: the meshes it
    // touches (the whole road, the terrain) are drawn again inside that rectangle only.
    glScissor(rect.x, rect.y, rect.w, rect.h);
    Frustum fr(pr.viewProj);
    for (const DrawItem* d : visibleOpaque_) {
      // This mask works the other way round from the camera's: a layer in it is left out.
      if (InMask(pr.ignoreLayers, d->layer)) continue;
      Vec3 c;
      float r;
      WorldSphere(*d, c, r);
      // Tests the mesh's bounding sphere against the projector's own volume, which spares
      // redrawing meshes its light cannot reach.
      if (!fr.Sphere(c, r)) continue;
      DrawMesh(gpu_, p, *d, s.stats);
    }
  }
  glScissor(viewport.x, viewport.y, viewport.w, viewport.h);
}

void MainPass::DrawTransparent(const DrawList& list, State& s) {
  const RenderFrame& frame = s.frame;
  const CameraItem& cam = *s.pass.camera;
  // The inverse view matrix holds the camera's right and up axes in world space in its first two
  // columns.
  const Mat4 camWorld = glm::inverse(cam.view);
  const Vec3 camRight = Vec3(camWorld[0]);
  const Vec3 camUp = Vec3(camWorld[1]);
  // Blending depends on what is already drawn, so the list's order is kept even where it switches
  // between meshes and generated geometry.
  for (const DrawEntry& e : list.transparent) {
    if (e.kind == DrawKind::Mesh) {
      DrawMeshItem(frame.draws[e.index], true, s);
      continue;
    }
    s.current = nullptr;  // the dynamic program takes over
    vertices_.clear();
    switch (e.kind) {
      case DrawKind::Billboards: {
        const BillboardItem& b = frame.billboards[e.index];
        BillboardVertices(b, camRight, camUp, vertices_);
        // Billboard and line vertices are already in world space, hence the identity matrix; text
        // brings its own model matrix.
        DrawDynamic(vertices_, b.material, ShaderMode::Particle, Mat4(1.0f), nullptr, Color::White(), s);
        break;
      }
      case DrawKind::Line: {
        const LineItem& l = frame.lines[e.index];
        LineVertices(l, cam.position, camRight, vertices_);
        DrawDynamic(vertices_, l.material, ShaderMode::Line, Mat4(1.0f), nullptr, Color::White(), s);
        break;
      }
      case DrawKind::Text: {
        const TextItem& t = frame.texts[e.index];
        TextVertices(t, vertices_);
        DrawDynamic(vertices_, t.material, ShaderMode::Text, t.model, t.atlas, t.color, s);
        break;
      }
      case DrawKind::Mesh:
        break;
    }
  }
}

// Sends its uniforms on every call, since the dynamic program bypasses UseProgram and its caching.
void MainPass::DrawDynamic(const std::vector<float>& vertices, const Material* material, ShaderMode mode,
                           const Mat4& model, const Texture* texture, const Color& tint, State& s) {
  if (vertices.empty()) return;
  GlProgram& p = programs_->dynamic.program;
  p.Use();
  SetCommon(p, s.frame, s.pass);
  p.Set("uModel", model);
  p.Set("uMode", mode);
  const bool particle = mode == ShaderMode::Particle;
  Color c = tint;
  if (material) {
    ShaderKind k = material->shader().kind();
    if (k == ShaderKind::Particle || material->HasProperty("_TintColor"))
      c = c * Prop(material, "_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
    else if (material->HasProperty("_Color"))
      c = c * material->GetColor("_Color");
    // Particles double their tint (0.5 grey is neutral); other kinds do not.
    if (particle && k != ShaderKind::Particle) c = c * 0.5f;
  } else if (particle) {
    // Without a material a white tint becomes 0.5, the neutral value for particles.
    c = c * 0.5f;
  }
  p.Set("uColor", c);
  Blend blend = material ? BlendOf(*material) : Blend::Alpha;
  // These items never write depth, so an opaque material is blended by alpha instead.
  if (blend == Blend::Opaque) blend = Blend::Alpha;
  p.Set("uAdditive", blend == Blend::Additive ? 1 : 0);
  SetBlend(blend);
  glActiveTexture(GL_TEXTURE0);
  const Texture* tex = texture ? texture : Tex(material, "_MainTex");
  // A particle without a picture becomes the soft round spot; lines and text fall back to white.
  DefaultTexture fb =
      particle ? Fallback(material, "_MainTex", DefaultTexture::Particle) : DefaultTexture::White;
  glBindTexture(GL_TEXTURE_2D, gpu_.TextureOrDefault(tex, fb));
  p.Set("uMainTex", 0);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  // Replaces the buffer's whole storage, so earlier draws still waiting on the GPU keep their own
  // vertices.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kDynamicFloats));
  ++s.stats.drawCalls;
  // The pass runs with culling on, and the meshes that follow in the list rely on it.
  glEnable(GL_CULL_FACE);
}

}  // namespace kc
