// The game window as a World system: opens the SDL window and its OpenGL context, draws
// the 3D scene in OnRender (order 0: every live render component submits its items into a
// RenderFrame, which the SceneRenderer draws with the RenderQuality's settings; the
// interface module draws after it, order 100, with the window's Draw2D), and in
// OnEndFrame writes a requested screenshot, presents, and paces frames to the target
// frame rate by sleeping until the next frame is due. The game's own window
// (adaptiveQuality) also times each frame's work: the first start picks the quality level
// from its first frames, and dynamic resolution follows the work time. Without Open()
// (headless) it only keeps the settings, and screenshots answer "no window: running
// headless".
//
//   WindowOptions o;  o.width = 1280;  o.height = 720;
//   if (!Window::Open(world, o)) ... (the reason is in the log)
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/GlWindow.h"
#include "platform/render/RenderFrame.h"

namespace kc {

class GpuResources;
class SceneRenderer;
class Draw2D;
class FontAtlas;
class Texture;
class Material;

class Window : public WorldSystem {
 public:
  explicit Window(World& world);
  ~Window() override;

  // Opens the window on world (once); false and a log line when there is no display.
  static bool Open(World& world, const WindowOptions& options);
  bool isOpen() const { return gl_ != nullptr; }

  void OnRender() override;
  void OnEndFrame() override;
  void OnQuit() override;
  SystemPlace place() const override { return SystemPlace::Renderer; }

  // Frame pacing. 0: no limit beyond vertical sync.
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetVSync(bool on);
  bool vsync() const { return vsync_; }
  void SetFullscreen(bool on);

  // Writes the next presented frame (8-bit RGB PNG, scale 1..5 times the screen size) to
  // file. False with the reason when headless.
  bool RequestScreenshot(const std::string& file, int scale, std::string* error);
  // The picture on screen so far this frame (call after drawing, e.g. at the end of the
  // frame). Headless: a black picture of the screen's size.
  std::shared_ptr<Texture> CaptureScreen();
  // Asks for the next frame to be drawn also where the window draws only for screenshots
  // (--headless), so that CaptureScreen at its end reads a real picture.
  void RequestFrame() { frameRequested_ = true; }
  // Empty when the last screenshot written succeeded.
  const std::string& lastScreenshotError() const { return lastScreenshotError_; }
  // The last presented frame: seconds of work (simulation, drawing, presenting; not the
  // wait for the next frame) and the 3D picture's scale.
  float lastFrameSeconds() const { return lastWork_; }
  float renderScale() const { return dynamic_.scale(); }
  // Frames per second over the last two seconds of presented frames (0 before).
  float frameRate() const { return frameRate_; }
  // Whether GL_RENDERER names a software rasteriser (llvmpipe, softpipe, SwiftShader).
  bool softwareRenderer() const { return software_; }

  // The one 2D drawer, for the interface and anything else drawn in screen space (null
  // when headless).
  Draw2D* draw2D() { return draw2D_.get(); }
  GpuResources* gpu() { return gpu_.get(); }
  SceneRenderer* renderer() { return renderer_.get(); }
  GlWindow* glWindow() { return gl_.get(); }
  const FontAtlas& font();
  // The frame as it would be drawn now: the scene's settings, then what every live render
  // component submits, in the order they became live.
  RenderFrame Gather();

 private:
  struct Pending {
    std::string file;
    int scale = 1;
  };
  void Close();
  void Adapt(float work);

  World& world_;
  std::unique_ptr<GlWindow> gl_;
  std::unique_ptr<GpuResources> gpu_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<Draw2D> draw2D_;
  std::shared_ptr<Material> missing_;
  std::vector<Pending> screenshots_;
  std::string lastScreenshotError_;
  int targetFrameRate_ = 0;
  bool vsync_ = true;
  bool onDemand_ = false;
  bool frameRequested_ = false;
  std::chrono::steady_clock::time_point lastPresent_{};
  // The frame-rate log: frames and seconds since the last line.
  bool logFrameRate_ = false;
  int rateFrames_ = 0;
  float frameRate_ = 0;
  std::chrono::steady_clock::time_point rateStart_{};
  // Frame timing for the quality level and dynamic resolution.
  bool adaptive_ = false;
  // Stage times (KC_STAGE_TIMES=1), summed over the frames since the last frame-rate line.
  std::chrono::steady_clock::time_point uiClock_;
  std::array<float, 4> stageMs_{};
  float uiMs_ = 0;
  int stageFrames_ = 0;
  bool software_ = false;
  std::chrono::steady_clock::time_point workStart_{};
  float lastWork_ = 0;
  int drawn_ = 0;
  std::vector<float> probe_;
  DynamicResolution dynamic_;
  PictureSettings lastSettings_;
};

}  // namespace kc
