// A World that draws into the real window (hidden; SDL's off-screen driver unless the
// environment names another), driven through its console, for tests that check the
// pixels of what the game draws. Screenshots are kept in a folder named by the test.
//
// Header only: it needs the render module, which kc_test_support (core only) does not
// link; the programs that include it link kc_render.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "support/ConsoleWorld.h"

namespace kc::test {

class WindowWorld : public ConsoleWorld {
 public:
  // shots: the kept folder the screenshots go to.
  explicit WindowWorld(std::string_view shots) : shots_(KeptDir(shots)) {}

  // Starts the World on options (default: the game's assets, seed 1) with a window of
  // that size; false, with a failed expectation saying why, when it does not open.
  //
  // The window draws only the frames a screenshot asks for, as the game's headless runs
  // do: the frames in between simulate everything (physics, the day, the interface's
  // layout) and skip the picture, which on a software renderer is nearly all of a frame's
  // time. A test that looks at the renderer's frames themselves calls DrawEveryFrame()
  // first.
  bool OpenWindow(int width, int height, World::Options options = WithSeed()) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Start(std::move(options));
    WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.hidden = true;
    wo.vsync = false;
    wo.drawOnlyForScreenshots = !drawEveryFrame_;
    const bool open = Window::Open(world(), wo);
    EXPECT_TRUE(open) << (world().log().Lines().empty() ? "" : world().log().Lines().back().text);
    return open;
  }

  // A screenshot taken through the console as the game takes one, read back from its file.
  std::shared_ptr<Texture> Shot(const std::string& name) {
    const std::string file = shots_ + "/" + name + ".png";
    Ok("screenshot \"" + file + "\"");
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileBytes(file, bytes)) << file;
    auto t = std::make_shared<Texture>(0, 0);
    EXPECT_TRUE(t->LoadImage(bytes)) << file;
    return t;
  }

  void DrawEveryFrame() { drawEveryFrame_ = true; }

  // Pixel checks on a screenshot (y from the top): the share of the pixels in a square
  // of half size `half` around `at` that pass a test, and how far a colour is from grey.
  template <class F>
  static float Share(const Texture& shot, Vec2 at, int half, F&& test) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(at.y) - half; y <= static_cast<int>(at.y) + half; ++y)
      for (int x = static_cast<int>(at.x) - half; x <= static_cast<int>(at.x) + half; ++x) {
        if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
        ++all;
        if (test(shot.GetPixel(x, y))) ++hits;
      }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
  }
  static float Spread(Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

  static World::Options WithSeed() {
    World::Options o;
    o.seed = 1;
    return o;
  }

 private:
  std::string shots_;
  bool drawEveryFrame_ = false;
};

}  // namespace kc::test
