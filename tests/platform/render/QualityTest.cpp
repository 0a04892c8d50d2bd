// The quality levels' table, the first start's pick from a measured frame, and dynamic
// resolution: plain logic, without a window.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/DynamicResolution.h"
#include "platform/render/RenderQuality.h"
#include "support/ConsoleWorld.h"

namespace kc {
namespace {

TEST(RenderQualityTest, LevelsGetCostlierAndTheFirstFrameTimePicksOne) {
  const auto& levels = RenderQuality::Levels();
  // Each level up costs more and never takes a feature away.
  for (int l = 1; l < RenderQuality::kLevels; ++l) {
    EXPECT_GT(RenderQuality::RelativeCost(l), RenderQuality::RelativeCost(l - 1)) << l;
    EXPECT_GE(levels[l].renderScale, levels[l - 1].renderScale) << l;
    EXPECT_GE(static_cast<int>(levels[l].shadows), static_cast<int>(levels[l - 1].shadows)) << l;
    EXPECT_GE(levels[l].anisotropy, levels[l - 1].anisotropy) << l;
  }
  EXPECT_FLOAT_EQ(RenderQuality::RelativeCost(RenderQuality::kMeasureLevel), 1.0f);
  struct Case {
    float ms;
    bool software;
    int level;
  };
  // Frame times at the measure level: a fast card gets the high level; a software
  // renderer at most the low one, however fast; a frame far over every budget the lowest.
  for (const Case& c : {Case{2, false, 3}, Case{2, true, 1}, Case{1000, false, 0}, Case{1000, true, 0}}) {
    EXPECT_EQ(RenderQuality::LevelFor(c.ms / 1000.0f, c.software), c.level) << c.ms << " ms";
  }
}

TEST(RenderQualityTest, SettingALevelTakesItsRowAndEndsTheFirstStartMeasure) {
  test::ConsoleWorld w;
  w.Start();
  RenderQuality& q = Quality(w.world());
  EXPECT_TRUE(q.needsMeasure());
  q.SetLevel(9);  // clamped
  EXPECT_EQ(q.level(), RenderQuality::kLevels - 1);
  EXPECT_FALSE(q.needsMeasure());
  q.settings().bloom = !q.settings().bloom;  // one switch of an options screen
  q.SetLevel(0);
  EXPECT_EQ(q.settings(), RenderQuality::Levels()[0]);
  EXPECT_EQ(q.PickFromFrameTime(0.002f, true), 1);
  EXPECT_EQ(q.level(), 1);
}

class DynamicResolutionTest : public ::testing::Test {
 protected:
  DynamicResolutionTest() {
    s.renderScale = 1;
    s.minRenderScale = 0.5f;
    s.dynamicResolution = true;
    s.targetFrameRate = 50;  // 20 ms a frame
  }
  // Frames whose work is `ms` at full size and goes with the square of the scale.
  float Run(DynamicResolution& d, float msAtFull, int frames) {
    for (int i = 0; i < frames; ++i) {
      const float sc = d.scale();
      d.Update(msAtFull * sc * sc / 1000.0f, s);
    }
    return d.scale();
  }
  PictureSettings s;
};

TEST_F(DynamicResolutionTest, SlowFramesLowerTheScaleUntilTheyFitAndFastOnesRaiseItBack) {
  DynamicResolution d;
  d.Reset(1);
  // 30 ms at full size: about 0.8 of the size fits 20 ms.
  const float low = Run(d, 30, 200);
  EXPECT_LT(low, 0.85f);
  EXPECT_GE(low, 0.7f);
  EXPECT_LE(30 * low * low, 20 * 1.05f);
  // The scene gets cheap: back to full size, never beyond.
  EXPECT_FLOAT_EQ(Run(d, 8, 300), 1.0f);
}

TEST_F(DynamicResolutionTest, HoldsBetweenItsBoundsAndFollowsTheSettings) {
  DynamicResolution d;
  d.Reset(1);
  // Hopelessly slow: down to the minimum and no lower.
  EXPECT_FLOAT_EQ(Run(d, 500, 300), 0.5f);
  // Steps come only after some frames: one slow frame changes nothing at once.
  DynamicResolution e;
  e.Reset(1);
  e.Update(0.5f, s);
  EXPECT_FLOAT_EQ(e.scale(), 1.0f);
  // Switched off: the settings' own scale, at once.
  s.dynamicResolution = false;
  s.renderScale = 0.75f;
  EXPECT_FLOAT_EQ(d.Update(0.5f, s), 0.75f);
}

}  // namespace
}  // namespace kc
