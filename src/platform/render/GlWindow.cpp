#include "platform/render/GlWindow.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstring>

#include <dlfcn.h>
#include <link.h>

#include "platform/render/Texture.h"

namespace kc {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define KC_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KC_LEAK_CHECKED 1
#endif
#endif

// The GL driver keeps a few small allocations to the end by design. In a leak-checked
// build its libraries stay loaded after the window closes: what their globals still point
// at is then reachable, and what is left is named by library in the report, where the
// suppressions (tests/lsan.supp) apply; unloaded, their frames read as an unknown module
// that nothing can name.
void KeepDriverLibrariesLoaded() {
#ifdef KC_LEAK_CHECKED
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (!name || !*name) return 0;
        for (const char* part : {"dri", "gallium", "mesa", "LLVM", "libGL", "libEGL", "libgbm", "libdrm"})
          if (std::strstr(name, part)) {
            dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
          }
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Create(const WindowOptions& options, std::string* error) {
  // The driver is chosen when video starts; the hint is taken back at once so that it does
  // not outlive this window.
  if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (options.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!ok) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden || options.offscreen) flags |= SDL_WINDOW_HIDDEN;
  std::unique_ptr<GlWindow> w(new GlWindow());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.width), std::max(1, options.height), flags);
  if (!w->window_) {
    if (error) *error = std::string("SDL window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    if (error) *error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  KeepDriverLibrariesLoaded();
  w->SetVSync(options.vsync);
  return w;
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void GlWindow::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }
void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
  width = std::max(1, width);
  height = std::max(1, height);
}

bool GlWindow::SetVSync(bool on) {
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  // Adaptive sync first, then plain.
  return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void GlWindow::SetFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }
void GlWindow::SetSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

std::string GlWindow::Describe() const {
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(r ? r : "?") + ", OpenGL " + (v ? v : "?");
}

std::shared_ptr<Texture> GlWindow::ReadPixels(int x, int y, int width, int height) {
  auto t = std::make_shared<Texture>(width, height, Texture::Format::RGB8);
  if (width <= 0 || height <= 0) return t;
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  // GL's rows start at the bottom; pictures start at the top.
  std::vector<uint8_t>& out = t->mutableData();
  const size_t stride = static_cast<size_t>(width) * 3;
  for (int r = 0; r < height; ++r) std::memcpy(&out[r * stride], &rows[(height - 1 - r) * stride], stride);
  t->Apply();
  return t;
}

}  // namespace kc
