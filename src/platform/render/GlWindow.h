// An SDL window with an OpenGL 3.3 core context, without any World: what the Window system
// and the rendering tests stand on. SDL events are not read here (the input module does).
#pragma once

#include <memory>
#include <string>

#include "platform/core/Types.h"

struct SDL_Window;

namespace kc {

class Texture;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  int targetFrameRate = 0;  // frames per second; 0: as fast as vsync allows
  std::string title = "kitcar";
  bool hidden = false;  // no visible window (tests, off-screen rendering)
  // Use SDL's off-screen video driver (no display needed): for --headless runs that still
  // take screenshots.
  bool offscreen = false;
  // Draw only frames whose picture is asked for (screenshots); the others cost nothing.
  bool drawOnlyForScreenshots = false;
  // Log the frame rate every two seconds ("frame rate: 31.2 fps, ...").
  bool logFrameRate = false;
  // The game's own window: a first start measures its first frames to pick the quality
  // level, and dynamic resolution holds the level's frame rate. Off for tests and
  // screenshots, whose pictures must not depend on the machine's speed.
  bool adaptiveQuality = false;
};

class GlWindow {
 public:
  // Null and error when SDL video or the GL context cannot be had.
  static std::unique_ptr<GlWindow> Create(const WindowOptions& options, std::string* error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  void MakeCurrent();
  void Swap();
  // The size of the drawable surface in pixels.
  void DrawableSize(int& width, int& height) const;
  bool SetVSync(bool on);
  void SetFullscreen(bool on);
  void SetSize(int width, int height);
  SDL_Window* sdl() const { return window_; }
  // GL_RENDERER and GL_VERSION, for the log.
  std::string Describe() const;

  // The pixels of the current read framebuffer as an RGB picture, rows from the top.
  static std::shared_ptr<Texture> ReadPixels(int x, int y, int width, int height);

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace kc
