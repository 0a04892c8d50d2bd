// The interface drawn by the real window (SDL's off-screen driver) over the 3D picture,
// checked by the pixels of a screenshot.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "UiFixture.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kc::test {
namespace {

constexpr int kW = 320, kH = 240;

class GlWindow : public UiWorld {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    UiWorld::SetUp();
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    o.vsync = false;
    ASSERT_TRUE(Window::Open(w, o));
  }
  // A screenshot of the next frame; pixels are addressed from the bottom-left like the
  // interface's.
  void Shoot() {
    const char* base = std::getenv("KC_TEST_TMP");
    std::string file = (std::filesystem::path(base ? base : "/tmp") / "ui_render.png").string();
    std::string error;
    ASSERT_TRUE(w.System<Window>().RequestScreenshot(file, 1, &error)) << error;
    Frame();
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadFileBytes(file, bytes));
    shot_ = std::make_shared<Texture>(0, 0);
    ASSERT_TRUE(shot_->LoadImage(bytes));
  }
  std::array<int, 3> Pixel(int x, int y) const {
    Color c = shot_->GetPixel(x, kH - 1 - y);
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
  }

  std::shared_ptr<Texture> shot_;
};

TEST_F(GlWindow, DrawsImagesTextAndGroupsOverTheScene) {
  // A red square in the middle of the screen.
  Place("Red", {kW / 2.0f, kH / 2.0f}, {40, 40})->AddComponent<Image>()->color = Color::Red();
  // A white square at half opacity through its canvas group.
  Entity* faded = Fill("Faded", canvasEntity);
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Place("Half", {40, 40}, {40, 40}, faded)->AddComponent<Image>();
  // A picture: left pixel green, right pixel blue (a material's picture: it repeats and
  // has mipmaps, which the interface does not use).
  auto pic = std::make_shared<Texture>(2, 1);
  pic->Reset(2, 1, Texture::Format::RGBA8, std::vector<uint8_t>{0, 255, 0, 255, 0, 0, 255, 255});
  Place("Picture", {260, 200}, {40, 20})->AddComponent<Image>()->sprite = pic;
  // A white label over the black background (no camera: the window clears to black).
  auto* label = Place("Label", {80, 200}, {120, 40})->AddComponent<Text>();
  label->text = "MMM";
  label->fontSize = 30;
  label->color = Color::White();
  label->alignment = TextAnchor::MiddleCenter;

  Shoot();
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  EXPECT_EQ(Pixel(kW / 2, kH / 2), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(Pixel(kW / 2 + 25, kH / 2), (std::array<int, 3>{0, 0, 0}));  // just outside
  auto half = Pixel(40, 40);
  EXPECT_NEAR(half[0], 128, 2);
  EXPECT_NEAR(half[1], 128, 2);
  EXPECT_EQ(Pixel(242, 200), (std::array<int, 3>{0, 255, 0}));  // linear filtering blends the middle
  EXPECT_EQ(Pixel(278, 200), (std::array<int, 3>{0, 0, 255}));

  if (!ui().FontFor(false).isBuiltIn()) {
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
  // The interface leaves the 3D renderer's state as it found it.
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kW);
}

}  // namespace
}  // namespace kc::test
