// The interface drawn with OpenGL 3.3 core into an off-screen SDL window, checked by its
// pixels.
#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "UiFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFont.h"

namespace kc::test {
namespace {

constexpr int kW = 320, kH = 240;

class GlWindow : public UiWorld {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ = SDL_CreateWindow("ui test", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    context_ = SDL_GL_CreateContext(window_);
    ASSERT_NE(context_, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(window_, context_);
    UiWorld::SetUp();
    w.screen().width = kW;
    w.screen().height = kH;
    w.screen().graphics = true;
  }
  void TearDown() override {
    // The interface lets go of its GL objects while the context is still there.
    w.DestroyImmediate(canvasEntity);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  static std::array<int, 3> Pixel(int x, int y) {
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

TEST_F(GlWindow, DrawsImagesTextAndGroupsOverTheScene) {
  // A red square in the middle of the screen.
  Place("Red", {kW / 2.0f, kH / 2.0f}, {40, 40})->AddComponent<Image>()->color = Color::Red();
  // A white square at half opacity through its canvas group.
  Entity* faded = Fill("Faded", canvasEntity);
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Place("Half", {40, 40}, {40, 40}, faded)->AddComponent<Image>();
  // A picture: left pixel green, right pixel blue.
  auto pic = std::make_shared<Texture>(2, 1);
  pic->Reset(2, 1, Texture::Format::RGBA8, std::vector<uint8_t>{0, 255, 0, 255, 0, 0, 255, 255});
  Place("Picture", {260, 200}, {40, 20})->AddComponent<Image>()->sprite = pic;
  // A white label over the black background.
  auto* label = Place("Label", {80, 200}, {120, 40})->AddComponent<Text>();
  label->text = "MMM";
  label->fontSize = 30;
  label->color = Color::White();
  label->alignment = TextAnchor::MiddleCenter;

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Frame();
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  EXPECT_EQ(Pixel(kW / 2, kH / 2), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Pixel(kW / 2 + 25, kH / 2), (std::array<int, 3>{0, 0, 0}));  // just outside
  auto half = Pixel(40, 40);
  EXPECT_NEAR(half[0], 128, 2);
  EXPECT_NEAR(half[1], 128, 2);
  EXPECT_EQ(Pixel(242, 200), (std::array<int, 3>{0, 255, 0}));  // linear filtering blends the middle
  EXPECT_EQ(Pixel(278, 200), (std::array<int, 3>{0, 0, 255}));

  if (ui().FontFor(false).hasFont()) {
    int light = 0, dark = 0;
    for (int y = 185; y < 215; ++y)
      for (int x = 30; x < 130; ++x) {
        int v = Pixel(x, y)[0];
        light += v > 200;
        dark += v < 50;
      }
    EXPECT_GT(light, 100);  // strokes of the letters
    EXPECT_GT(dark, 100);   // and the gaps between them
  }
  EXPECT_FALSE(w.log().Contains("ui: cannot draw the interface"));
  // The interface leaves the 3D renderer's state as it found it.
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kW);
}

}  // namespace
}  // namespace kc::test
