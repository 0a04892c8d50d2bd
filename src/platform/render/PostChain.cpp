/*
 * Runs a camera's image effects over cached off-screen pictures and draws the outcome back into
 * the scene. RunEffects copies the viewport out and hands each effect the latest picture and a
 * free one; Temp clears the free picture's written mark and Fullscreen sets it, which is how
 * RunEffects learns whether an effect drew. PostProcess chains bright pass, blur, composite and
 * glitch as its settings ask. The program, uniforms and textures must be bound before Fullscreen
 * draws.
 */
#include "platform/render/PostChain.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

#include "platform/render/GlProgram.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Material.h"
#include "platform/render/PostProcessSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/shaders/FullscreenShaders.h"

namespace kc {

namespace {
// Temporary pictures by slot: 0 the camera's viewport copied out, 1 and 2 the effects' ping-pong,
// 3 and 4 half-size bloom, 5 between the composite and the glitch.
enum Slot { kCamera = 0, kPing = 1, kPong = 2, kBloomA = 3, kBloomB = 4, kComposite = 5 };
}  // namespace

struct PostChain::Programs {
  GlProgram blit, bright, blur, composite, glitch;
};

PostChain::PostChain(SceneRenderer& owner, GpuResources& gpu, RenderStats& stats)
    : owner_(owner), gpu_(gpu), stats_(stats), programs_(std::make_unique<Programs>()) {
  Programs& P = *programs_;
  P.blit.BuildOrThrow(shaders::kFullscreenVertex, shaders::kBlitFragment, "blit");
  P.bright.BuildOrThrow(shaders::kFullscreenVertex, shaders::kBrightFragment, "bright");
  P.blur.BuildOrThrow(shaders::kFullscreenVertex, shaders::kBlurFragment, "blur");
  P.composite.BuildOrThrow(shaders::kFullscreenVertex, shaders::kCompositeFragment, "composite");
  P.glitch.BuildOrThrow(shaders::kFullscreenVertex, shaders::kGlitchFragment, "glitch");
  // The draws use no vertex buffers, but a core profile still refuses to draw without a vertex
  // array bound.
  glGenVertexArrays(1, &emptyVao_);
}

PostChain::~PostChain() {
  temps_.clear();
  glDeleteVertexArrays(1, &emptyVao_);
}

// Pictures are kept per size and slot until the chain is destroyed, so asking again for the same
// three values returns the same picture with only its written mark cleared. Two pictures in use at
// once need different slots.
RenderTexture& PostChain::Temp(int w, int h, int slot) {
  auto& t = temps_[{w, h, slot}];
  if (!t) t = std::make_unique<RenderTexture>(owner_, w, h, false);
  t->written = false;
  return *t;
}

void PostChain::RunEffects(const CameraItem& cam, unsigned scene, int vx, int vy, int w, int h,
                           const EffectRunner& runComponent) {
  RenderTexture& picture = Temp(w, h, kCamera);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, picture.framebuffer());
  glBlitFramebuffer(vx, vy, vx + w, vy + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  RenderTexture* current = &picture;
  int slot = kPing;
  for (const CameraItem::Effect& e : cam.effects) {
    RenderTexture& dst = Temp(w, h, slot);
    // Built-in settings run directly, other effects through the callback; with neither, dst stays
    // unwritten and is passed over.
    if (e.settings) {
      PostProcess(*e.settings, *current, dst);
    } else if (e.component && runComponent) {
      runComponent(*e.component, *current, dst);
    }
    // The slots swap only after a write, so an effect never gets the picture it reads as its
    // destination. With three effects of which the second draws nothing, the first writes kPing,
    // the second leaves kPong alone, and the third reads kPing and writes kPong.
    if (dst.written) {
      current = &dst;
      slot = slot == kPing ? kPong : kPing;
    }
  }
  // Back into the viewport, colour only.
  glBindFramebuffer(GL_FRAMEBUFFER, scene);
  glViewport(vx, vy, w, h);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  GlProgram& p = programs_->blit;
  p.Use();
  p.Set("uSource", 0);
  p.Set("uColor", Color::White());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, current->colorTexture());
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  // The masks also govern glClear, so left off they would keep a later clear from touching alpha
  // and depth.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
}

void PostChain::Fullscreen(RenderTexture* dst, int w, int h) {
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

// The glitch's uniforms: a glitch material's, or the shader's defaults at an intensity.
void PostChain::Glitch(GlProgram& p, float intensity, const Material* m) {
  const Shader* def = Shader::Find("Custom/Glitchy Footage Shader");
  auto f = [&](const char* n) { return m ? m->GetFloat(n) : def->FindProperty(n)->value.x; };
  p.Set("uSource", 0);
  p.Set("uTime", time_);
  p.Set("uIntensity", intensity);
  p.Set("uGlitchInterval", f("_GlitchInterval"));
  p.Set("uGlitchRate", f("_GlitchRate"));
  p.Set("uRes", Vec2(std::max(1.0f, f("_ResHorizontal")), std::max(1.0f, f("_ResVertical"))));
  p.Set("uWhiteNoise", f("_WhiteNoiseIntensity"));
  p.Set("uWaveNoise", f("_WaveNoiseIntensity"));
  p.Set("uGlitchColor",
        m ? m->GetColor("_GlitchColor") : Color::FromVec4(def->FindProperty("_GlitchColor")->value));
  p.Set("uBlock", f("_BlockGlitchEnabled"));
  p.Set("uShake", f("_ShakeGlitchEnabled"));
  p.Set("uScanline", f("_ScanlineGlitchEnabled"));
  p.Set("uRGBShift", f("_RGBShiftIntensity"));
}

// Of a material that is not a glitch only _Color counts, passed on as uColor; its own shader does
// not run. A glitch material runs at full intensity.
void PostChain::Blit(RenderTexture& src, RenderTexture& dst, const Material* material) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, src.colorTexture());
  if (material && material->shader().kind() == ShaderKind::Glitch) {
    GlProgram& p = programs_->glitch;
    p.Use();
    Glitch(p, 1.0f, material);
    Fullscreen(&dst, dst.width(), dst.height());
    return;
  }
  GlProgram& p = programs_->blit;
  p.Use();
  p.Set("uSource", 0);
  p.Set("uColor",
        material && material->HasProperty("_Color") ? material->GetColor("_Color") : Color::White());
  Fullscreen(&dst, dst.width(), dst.height());
}

void PostChain::PostProcess(const PostProcessSettings& s, RenderTexture& src, RenderTexture& dst) {
  const int w = src.width(), h = src.height();
  int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
  // The glow's picture is half size by default, 640 x 360 for 1280 x 720. A set height is capped
  // at the picture's own and the width keeps the aspect: 180 gives 1280 * 180 / 720 = 320. The
  // product is taken in long long so that it cannot overflow int.
  if (s.bloomTextureSize > 0) {
    hh = std::clamp(s.bloomTextureSize, 1, std::max(1, h));
    hw = std::max(1, static_cast<int>(static_cast<long long>(w) * hh / std::max(1, h)));
  }
  Programs& P = *programs_;
  // Gives the composite a black texture to sample when no glow is made.
  unsigned bloomTex = gpu_.DefaultTextureName(DefaultTexture::Black);
  if (s.bloom && s.bloomIntensity > 0) {
    RenderTexture& a = Temp(hw, hh, kBloomA);
    RenderTexture& b = Temp(hw, hh, kBloomB);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, src.colorTexture());
    P.bright.Use();
    P.bright.Set("uSource", 0);
    P.bright.Set("uThreshold", s.bloomThreshold);
    Fullscreen(&a, hw, hh);
    // Each pass goes across from a to b and down from b back to a, so the result ends in a
    // whatever the count, which is held to 1..8.
    for (int pass = 0; pass < std::clamp(s.bloomPasses, 1, 8); ++pass) {
      P.blur.Use();
      P.blur.Set("uSource", 0);
      glBindTexture(GL_TEXTURE_2D, a.colorTexture());
      P.blur.Set("uStep", Vec2(1.0f / hw, 0));
      Fullscreen(&b, hw, hh);
      glBindTexture(GL_TEXTURE_2D, b.colorTexture());
      P.blur.Set("uStep", Vec2(0, 1.0f / hh));
      Fullscreen(&a, hw, hh);
    }
    bloomTex = a.colorTexture();
  }
  RenderTexture* glitchSrc = &src;
  if (s.NeedsComposite()) {
    // A glitch still to come needs the composite in a picture of its own, since it cannot read dst
    // while drawing into it.
    RenderTexture& mid = s.glitch ? Temp(w, h, kComposite) : dst;
    GlProgram& p = P.composite;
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
    p.Set("uBloomTint", Vec3(s.bloomTint.r, s.bloomTint.g, s.bloomTint.b));
    // Start and end radius: the defaults give 1/3 and 1/3 + 11/12 = 1.25. The minimum keeps the
    // end beyond the start when the expand is zero or negative.
    p.Set("uVignetteRange", Vec2(s.vignetteBegin, s.vignetteBegin + std::max(1e-3f, s.vignetteExpand)));
    p.Set("uVignetteColor", Vec3(s.vignetteColor.r, s.vignetteColor.g, s.vignetteColor.b));
    Fullscreen(&mid, w, h);
    glitchSrc = &mid;
  }
  if (s.glitch) {
    GlProgram& p = P.glitch;
    p.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glitchSrc->colorTexture());
    Glitch(p, s.glitchIntensity, nullptr);
    Fullscreen(&dst, w, h);
  } else if (glitchSrc == &src) {
    // Neither composite nor glitch was asked for, so a plain copy fills dst.
    Blit(src, dst, nullptr);
  }
}

}  // namespace kc
