/*
 * Takes a world's window from opening to closing and carries each frame through drawing, capture,
 * presenting and pacing. gl_ is the switch for all of it: while it is null, OnRender and
 * OnEndFrame return at once. Open builds the context first and the drawing objects on top of it,
 * and Close takes them down in reverse. In a frame, OnRender settles the settings and draws what
 * Gather collected; OnEndFrame then captures, swaps, measures the work and sleeps. The measured
 * time goes to Adapt, whose render scale the next OnRender picks up.
 */
#include "platform/render/Window.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "platform/render/Cubemap.h"
#include "platform/render/Draw2D.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GpuResources.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"

namespace kc {

Window::Window(World& world) : world_(world) {}

Window::~Window() { Close(); }

// The order matters: the context is made current while the objects built on it are released,
// draw2D_ and renderer_ go before the gpu_ they were constructed with, and the context goes last.
// OnQuit and the destructor both come here; the second call finds gl_ null and returns.
void Window::Close() {
  if (!gl_) return;
  gl_->MakeCurrent();
  draw2D_.reset();
  renderer_.reset();
  gpu_.reset();
  gl_.reset();
  world_.screen().graphics = false;
}

// A second call on an open window returns true and ignores its options.
bool Window::Open(World& world, const WindowOptions& options) {
  Window& w = world.System<Window>();
  if (w.gl_) return true;
  std::string error;
  auto gl = GlWindow::Create(options, &error);
  if (!gl) {
    world.log().Error("window: " + error);
    return false;
  }
  // gl_ is stored before anything that can throw, because Close does nothing while gl_ is null and
  // could not undo a half-built window.
  try {
    w.gl_ = std::move(gl);
    w.gpu_ = std::make_unique<GpuResources>();
    w.renderer_ = std::make_unique<SceneRenderer>(*w.gpu_);
    w.draw2D_ = std::make_unique<Draw2D>(*w.gpu_);
  } catch (const std::exception& ex) {
    world.log().Error(std::string("window: ") + ex.what());
    w.Close();
    return false;
  }
  w.renderer_->runImageEffect = [](Component& c, RenderTexture& src, RenderTexture& dst) {
    c.OnRenderImage(src, dst);
  };
  w.vsync_ = options.vsync;
  w.onDemand_ = options.drawOnlyForScreenshots;
  w.targetFrameRate_ = options.targetFrameRate;
  int dw, dh;
  w.gl_->DrawableSize(dw, dh);
  world.screen().width = dw;
  world.screen().height = dh;
  // An on-demand window starts with graphics off; OnRender turns it on for just the frames it
  // draws.
  world.screen().graphics = !w.onDemand_;
  world.log().Info("window: " + std::to_string(dw) + "x" + std::to_string(dh) + ", " + w.gl_->Describe());
  // The three clocks start at the same instant, so the first frame's pacing, work time and rate
  // count from the opening and not from the clock's zero point.
  w.lastPresent_ = std::chrono::steady_clock::now();
  w.logFrameRate_ = options.logFrameRate;
  w.rateStart_ = w.lastPresent_;
  w.workStart_ = w.lastPresent_;
  w.adaptive_ = options.adaptiveQuality;
  const std::string renderer = w.gl_->Describe();
  w.software_ = renderer.find("llvmpipe") != std::string::npos ||
                renderer.find("softpipe") != std::string::npos ||
                renderer.find("SwiftShader") != std::string::npos ||
                renderer.find("Software Rasterizer") != std::string::npos;
  RenderQuality& q = Quality(world);
  w.dynamic_.Reset(q.settings().renderScale);
  w.lastSettings_ = q.settings();
  return true;
}

void Window::OnQuit() { Close(); }

// Before Open the choice is only remembered, and Open then overwrites it with options.vsync.
void Window::SetVSync(bool on) {
  vsync_ = on;
  if (gl_) gl_->SetVSync(on);
}

void Window::SetFullscreen(bool on) {
  if (gl_) gl_->SetFullscreen(on);
}

const FontAtlas& Window::font() { return world_.System<RenderRegistry>().DefaultFont(); }

// The frame holds a plain pointer to the skybox material, so it has to be drawn before the
// settings let go of that material.
RenderFrame Window::Gather() {
  RenderFrame f;
  RenderRegistry& reg = world_.System<RenderRegistry>();
  RenderSettings& rs = world_.System<RenderSettings>();
  EnvironmentSettings& env = f.environment;
  env.fog = rs.fog;
  env.fogColor = rs.fogColor;
  env.fogDensity = rs.fogDensity;
  env.ambient = rs.ambientLight;
  env.skybox = rs.skybox.get();
  env.exposure = rs.exposure;
  // The scene's reflection; an enabled reflection probe replaces it as it submits.
  if (rs.customReflection) {
    // The two intensities multiply: a reflection of 0.5 under a scene setting of 0.8 gives 0.4.
    env.reflectionSky = rs.customReflection->sky;
    env.reflectionHorizon = rs.customReflection->horizon;
    env.reflectionGround = rs.customReflection->ground;
    env.reflectionIntensity = rs.customReflection->intensity * rs.reflectionIntensity;
  } else {
    // No reflection of its own: glossy things mirror the scene's sky as it is now (the
    // day, the weather change its colours), where its material says them.
    const Material* sky = rs.skybox.get();
    if (sky && sky->HasProperty("_SkyTint")) env.reflectionSky = sky->GetColor("_SkyTint");
    if (sky && sky->HasProperty("_HorizonColor")) env.reflectionHorizon = sky->GetColor("_HorizonColor");
    if (sky && sky->HasProperty("_GroundColor")) env.reflectionGround = sky->GetColor("_GroundColor");
    env.reflectionIntensity = rs.reflectionIntensity;
  }
  if (!missing_) missing_ = std::make_shared<Material>(Shader::ErrorShader());
  const SubmitContext ctx{reg, missing_.get(), rs.sun.get()};
  const std::vector<RenderComponent*>& components = reg.components();
  for (size_t i = 0; i < components.size(); ++i) components[i]->Submit(f, ctx);
  f.time = static_cast<float>(world_.time().realTime);
  return f;
}

void Window::OnRender() {
  if (!gl_) return;
  if (onDemand_) {
    // The interface draws after this system only while graphics is on.
    const bool draw = !screenshots_.empty() || frameRequested_;
    // The request is used up here, so one RequestFrame gives one drawn frame. Queued screenshots
    // stay until OnEndFrame has written them.
    frameRequested_ = false;
    world_.screen().graphics = draw;
    if (!draw) return;
  }
  gl_->MakeCurrent();
  int w, h;
  gl_->DrawableSize(w, h);
  world_.screen().width = w;
  world_.screen().height = h;
  RenderFrame f = Gather();
  // The sun's shadow map: its size is the smaller of the picture's and the engine-wide one
  // (the game's quality table sets that), its reach the engine-wide one.
  const RenderSettings& quality = world_.System<RenderSettings>();
  PictureSettings s = Quality(world_).settings();
  // An engine-wide 8192 is first clamped to 4096, so a picture setting of 2048 still wins; an
  // engine-wide 16 counts as 64. s is a copy, so the quality's own settings stay as they are.
  s.shadowMapSize = std::min(s.shadowMapSize, std::clamp(quality.shadowMapSize, 64, 4096));
  renderer_->shadowDistance = std::max(quality.shadowDistance, 1.0f);
  // Compared before the dynamic scale and the anisotropy are written into s. Done later, each
  // change of scale would look like a change of settings and reset the scaling.
  if (!(s == lastSettings_)) {
    dynamic_.Reset(s.renderScale);
    lastSettings_ = s;
  }
  if (adaptive_ && !onDemand_) s.renderScale = dynamic_.scale();
  // A software renderer emulates anisotropic filtering with many texture reads a pixel:
  // at 2x it made the map's frame five times slower, and at grazing angles a single frame
  // took seconds. It samples with mipmaps alone there.
  if (software_) s.anisotropy = 1;
  renderer_->settings = s;
  renderer_->Render(f, w, h, 0);
  ++drawn_;
  if (StageTimesOn()) uiClock_ = std::chrono::steady_clock::now();
}

// The game's window, after each presented frame: the first start's quality probe, then
// dynamic resolution.
void Window::Adapt(float work) {
  RenderQuality& q = Quality(world_);
  if (q.needsMeasure()) {
    // The first frames upload pictures and build programs: skip them, then take the
    // median of a few.
    constexpr int kSkip = 4, kSamples = 8;
    // OnRender has already counted this frame, so frames 1 to 4 are dropped and 5 to 12 are
    // sampled. Dynamic resolution stands still until the probe is done.
    if (drawn_ <= kSkip) return;
    probe_.push_back(work);
    if (static_cast<int>(probe_.size()) < kSamples) return;
    // Places the fifth smallest of the eight times at index 4, so a single slow frame cannot
    // decide the quality level.
    std::nth_element(probe_.begin(), probe_.begin() + kSamples / 2, probe_.end());
    q.PickFromFrameTime(probe_[kSamples / 2], software_);
    probe_.clear();
    return;
  }
  dynamic_.Update(work, q.settings());
}

std::shared_ptr<Texture> Window::CaptureScreen() {
  if (!gl_) {
    const Screen& s = world_.screen();
    return std::make_shared<Texture>(s.width, s.height, Texture::Format::RGB8, Color::Black());
  }
  int w, h;
  gl_->DrawableSize(w, h);
  // Drawing may have left another framebuffer bound for reading; 0 is the window's own.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return GlWindow::ReadPixels(0, 0, w, h);
}

// True means queued, not written: a failed write shows up later in lastScreenshotError(). A scale
// of 0 becomes 1, and 9 becomes 5.
bool Window::RequestScreenshot(const std::string& file, int scale, std::string* error) {
  if (!gl_) {
    if (error) *error = "no window: running headless";
    return false;
  }
  screenshots_.push_back({file, std::clamp(scale, 1, 5)});
  return true;
}

void Window::OnEndFrame() {
  if (!gl_) return;
  // glFinish waits for the GPU, so the time covers the drawing itself and not just the issuing of
  // commands. The wait slows the frame, hence only with stage times on.
  if (StageTimesOn() && world_.screen().graphics) {
    // What drew after the scene: the interface.
    glFinish();
    uiMs_ += std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - uiClock_).count();
    const RenderStats& st = renderer_->stats();
    stageMs_[0] += st.shadowMs, stageMs_[1] += st.mainMs, stageMs_[2] += st.postMs, stageMs_[3] += st.presentMs;
    ++stageFrames_;
  }
  if (!screenshots_.empty()) {
    // Read before swapping: the back buffer holds this frame, interface included.
    auto shot = CaptureScreen();
    for (const Pending& p : screenshots_) {
      std::shared_ptr<Texture> out = shot;
      // Enlarges by repeating pixels: at scale 3, output pixel (7, 4) copies pixel (2, 1) of the
      // shot. Requests at scale 1 share the one capture.
      if (p.scale > 1) {
        out = std::make_shared<Texture>(shot->width() * p.scale, shot->height() * p.scale,
                                        Texture::Format::RGB8);
        for (int y = 0; y < out->height(); ++y)
          for (int x = 0; x < out->width(); ++x) {
            const uint8_t* s =
                &shot->data()[(static_cast<size_t>(y / p.scale) * shot->width() + x / p.scale) * 3];
            uint8_t* d = &out->mutableData()[(static_cast<size_t>(y) * out->width() + x) * 3];
            d[0] = s[0], d[1] = s[1], d[2] = s[2];
          }
      }
      std::string error;
      if (out->SavePNG(p.file, &error)) {
        world_.log().Info("screenshot: " + p.file);
        lastScreenshotError_.clear();
      } else {
        lastScreenshotError_ = error;
        world_.log().Error("screenshot: " + error);
      }
    }
    screenshots_.clear();
  }
  if (onDemand_) {
    world_.screen().graphics = false;
    return;  // nothing to present, no pacing: as fast as a headless run
  }
  gl_->Swap();
  const auto swapped = std::chrono::steady_clock::now();
  lastWork_ = std::chrono::duration<float>(swapped - workStart_).count();
  if (adaptive_) Adapt(lastWork_);
  // At 60 fps the budget is 16666 microseconds. The due time advances from the previous due time,
  // not from the wake-up, so oversleeping does not add up. After a hitch it is pulled up to one
  // budget before now: a frame ending 100 ms after the last due time sets it to about 83 ms, so
  // the next is due at once but no burst of catch-up frames follows.
  if (targetFrameRate_ > 0) {
    auto budget = std::chrono::microseconds(1000000 / targetFrameRate_);
    auto next = lastPresent_ + budget;
    auto now = std::chrono::steady_clock::now();
    if (next > now) std::this_thread::sleep_for(next - now);
    lastPresent_ = std::max(next, now - budget);
  } else {
    lastPresent_ = std::chrono::steady_clock::now();
  }
  const auto now = std::chrono::steady_clock::now();
  // The next frame's work starts here, after the wait.
  workStart_ = now;
  ++rateFrames_;
  const double seconds = std::chrono::duration<double>(now - rateStart_).count();
  // 120 frames in 2.0 seconds give 60. The sums are cleared together, so the stage averages cover
  // the same frames as the rate, while the logged work time is that of the last frame alone.
  if (seconds >= 2.0) {
    frameRate_ = static_cast<float>(rateFrames_ / seconds);
    if (logFrameRate_) {
      const RenderStats& st = renderer_->stats();
      char line[160];
      std::snprintf(line, sizeof line, "frame rate: %.1f fps, work %.1f ms, 3D %dx%d, %d draws", frameRate_,
                    lastWork_ * 1000.0f, st.width, st.height, st.drawCalls);
      world_.log().Info(line);
      if (StageTimesOn() && stageFrames_ > 0) {
        const float n = static_cast<float>(stageFrames_);
        std::snprintf(line, sizeof line,
                      "frame stages: shadow %.1f ms, main %.1f ms, effects %.1f ms, present %.1f ms, interface %.1f ms",
                      stageMs_[0] / n, stageMs_[1] / n, stageMs_[2] / n, stageMs_[3] / n, uiMs_ / n);
        world_.log().Info(line);
      }
    }
    stageMs_ = {};
    uiMs_ = 0;
    stageFrames_ = 0;
    rateFrames_ = 0;
    rateStart_ = now;
  }
}

}  // namespace kc
