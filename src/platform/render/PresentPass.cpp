/*
 * Holds the frame's off-screen 3D picture and brings it to the window. Begin comes before the
 * cameras draw and Present after them, since Present takes the picture's size and sample count
 * from what Begin made. Present resolves the samples if there are any, builds the glow, filters
 * the edges and draws the result over the target. The off-screen targets are kept between frames
 * and rebuilt when their size or sample count changes.
 */
#include "platform/render/PresentPass.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/GlProgram.h"
#include "platform/render/shaders/FullscreenShaders.h"

namespace kc {

namespace {
// 0 means a plain texture without multisampling. Fxaa ends up there too, as Present applies it to
// the finished picture.
int Samples(const PictureSettings& s) {
  switch (s.antiAliasing) {
    case AntiAliasing::Msaa2:
      return 2;
    case AntiAliasing::Msaa4:
      return 4;
    default:
      return 0;
  }
}
constexpr float kBloomIntensity = 1.0f;
}  // namespace

struct PresentPass::Programs {
  GlProgram glow, blur;
};

void PresentPass::Target::Make(int width, int height, int count, bool withDepth) {
  // An unchanged target is kept and not bound, so callers bind it themselves. withDepth is not
  // compared: a target must be made with the same value each time, as scene_ is with true and the
  // others with false.
  if (fbo && w == width && h == height && samples == count) return;
  Free();
  w = width;
  h = height;
  samples = count;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (samples > 0) {
    renderbuffer = true;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  } else {
    renderbuffer = false;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Linear filtering serves the scaled draws, and clamping keeps taps past the border from
    // wrapping to the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  }
  if (withDepth) {
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // Depth must have the colour's sample count, or the framebuffer is incomplete.
    if (samples > 0)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
}

void PresentPass::Target::Free() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  // Colour is a renderbuffer or a texture depending on the samples it was made with, and each kind
  // has its own delete call.
  if (color) renderbuffer ? glDeleteRenderbuffers(1, &color) : glDeleteTextures(1, &color);
  if (depth) glDeleteRenderbuffers(1, &depth);
  fbo = color = depth = 0;
  w = h = samples = 0;
}

PresentPass::PresentPass(RenderStats& stats) : stats_(stats), programs_(std::make_unique<Programs>()) {
  programs_->glow.BuildOrThrow(shaders::kFullscreenVertex, shaders::kGlowFragment, "glow");
  programs_->blur.BuildOrThrow(shaders::kFullscreenVertex, shaders::kBlurFragment, "blur");
  glGenVertexArrays(1, &emptyVao_);
}

PresentPass::~PresentPass() {
  scene_.Free();
  resolved_.Free();
  filtered_.Free();
  glowA_.Free();
  glowB_.Free();
  glDeleteVertexArrays(1, &emptyVao_);
}

bool PresentPass::Needed(const PictureSettings& s) {
  return s.renderScale < 0.999f || s.antiAliasing != AntiAliasing::Off || s.bloom;
}

void PresentPass::ScaledSize(const PictureSettings& s, int width, int height, int& w, int& h) {
  // The scale is held to 0.25..1 and neither side falls below 1 pixel. A 1366 x 768 window at 0.75
  // gives 1024.5 and 576, rounded to 1025 x 576.
  const float scale = std::clamp(s.renderScale, 0.25f, 1.0f);
  w = std::max(1, static_cast<int>(std::lround(width * scale)));
  h = std::max(1, static_cast<int>(std::lround(height * scale)));
}

GlProgram& PresentPass::PresentProgram(bool fxaa, bool bloom) {
  // Two bits choose among four variants, each compiled when first asked for: bloom without FXAA is
  // key 2, both together are 3.
  const int key = (fxaa ? 1 : 0) | (bloom ? 2 : 0);
  auto& p = present_[key];
  if (!p) {
    p = std::make_unique<GlProgram>();
    const std::string defines =
        std::string("#define FXAA ") + (fxaa ? "1" : "0") + "\n#define BLOOM " + (bloom ? "1" : "0") + "\n";
    p->BuildOrThrow(shaders::kFullscreenVertex, defines + shaders::kPresentFragment, "present");
  }
  return *p;
}

unsigned PresentPass::Begin(const PictureSettings& s, int w, int h) {
  scene_.Make(w, h, Samples(s), true);
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
  glViewport(0, 0, w, h);
  return scene_.fbo;
}

// Sets no depth, blend or culling state and binds no vertex array: Present does that once ahead of
// its passes.
void PresentPass::Fullscreen(unsigned fbo, int w, int h) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, w, h);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

void PresentPass::Present(const PictureSettings& s, unsigned target, int width, int height) {
  const int w = scene_.w, h = scene_.h;
  // Resolve the samples into a picture that can be read.
  unsigned source = scene_.color;
  // A shader cannot sample a multisampled renderbuffer, so the blit first resolves it into a
  // texture; a single-sample scene is a texture already and is read directly.
  if (scene_.samples > 0) {
    resolved_.Make(w, h, 0, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolved_.color;
  }
  resolvedColor_ = source;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(emptyVao_);
  glActiveTexture(GL_TEXTURE0);

  // The glow: a quarter-size picture of what glows, blurred twice across and down.
  unsigned glow = 0;
  if (s.bloom) {
    const int gw = std::max(1, w / 4), gh = std::max(1, h / 4);
    glowA_.Make(gw, gh, 0, false);
    glowB_.Make(gw, gh, 0, false);
    GlProgram& g = programs_->glow;
    g.Use();
    g.Set("uSource", 0);
    // The texel size of the full picture being read, not of the quarter-size target.
    g.Set("uTexel", Vec2(1.0f / w, 1.0f / h));
    glBindTexture(GL_TEXTURE_2D, source);
    Fullscreen(glowA_.fbo, gw, gh);
    GlProgram& b = programs_->blur;
    b.Use();
    b.Set("uSource", 0);
    // Each pass returns to glowA_, so the finished glow is there.
    for (int pass = 0; pass < 2; ++pass) {
      glBindTexture(GL_TEXTURE_2D, glowA_.color);
      b.Set("uStep", Vec2(1.0f / gw, 0));
      Fullscreen(glowB_.fbo, gw, gh);
      glBindTexture(GL_TEXTURE_2D, glowB_.color);
      b.Set("uStep", Vec2(0, 1.0f / gh));
      Fullscreen(glowA_.fbo, gw, gh);
    }
    glow = glowA_.color;
  }

  // The edge filter works on the picture's own pixels: on a scaled picture it runs at its
  // size (a fraction of the window's pixels, where the filter's taps are the cost), and
  // the window's pass only scales it up with the glow.
  bool fxaa = s.antiAliasing == AntiAliasing::Fxaa;
  if (fxaa && (w < width || h < height)) {
    filtered_.Make(w, h, 0, false);
    GlProgram& f = PresentProgram(true, false);
    f.Use();
    f.Set("uSource", 0);
    f.Set("uTexel", Vec2(1.0f / w, 1.0f / h));
    glBindTexture(GL_TEXTURE_2D, source);
    Fullscreen(filtered_.fbo, w, h);
    source = filtered_.color;
    // Already filtered, so the window's draw must not filter again. At scale 0.5 a 1280 x 720
    // window has its edges filtered at 640 x 360.
    fxaa = false;
  }
  GlProgram& p = PresentProgram(fxaa, s.bloom);
  p.Use();
  p.Set("uSource", 0);
  p.Set("uBloom", 1);
  p.Set("uBloomIntensity", kBloomIntensity);
  p.Set("uTexel", Vec2(1.0f / w, 1.0f / h));
  glBindTexture(GL_TEXTURE_2D, source);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, glow);
  glActiveTexture(GL_TEXTURE0);
  Fullscreen(target, width, height);
  // Unit 0 lets go of the picture, whose texture is drawn into again next frame.
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace kc
