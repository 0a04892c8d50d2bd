// The engine's quality level: one table of levels (0 ultra low, 1 low, 2 medium, 3 high),
// each a full set of PictureSettings, and the level in use for the running program. An
// options screen sets a level (Quality(world).SetLevel(2)) or single settings
// (Quality(world).settings().bloom = false); the window draws with settings() every frame.
//
// The game's GraphicsQuality (driving module) owns the player's stored level and sets it
// here. Until a level is set (the first start, nothing stored), the game's window measures
// the first frames it draws and picks a level from their cost (PickFromFrameTime); a
// software renderer gets at most the low level. The game then stores the picked level.
#pragma once

#include <array>
#include <string>

#include "platform/core/World.h"
#include "platform/render/PictureSettings.h"

namespace kc {

class RenderQuality {
 public:
  static constexpr int kLevels = 4;
  // The level a first start measures its frames at.
  static constexpr int kMeasureLevel = 2;

  explicit RenderQuality(World& world);

  // The settings of each level, and their names ("Ultra low", "Low", "Medium", "High").
  static const std::array<PictureSettings, kLevels>& Levels();
  static const char* LevelName(int level);
  // Each level's frame cost against the measure level's, from the garage benchmark
  // (bench/render_garage_bench.cpp).
  static float RelativeCost(int level);

  int level() const { return level_; }
  // Sets the level's settings. Out of range: clamped.
  void SetLevel(int level);
  // The settings in use: the level's, with any single changes made since.
  PictureSettings& settings() { return settings_; }
  const PictureSettings& settings() const { return settings_; }

  // True until a level was stored or picked: the window then measures its first frames.
  bool needsMeasure() const { return needsMeasure_; }
  // Picks and sets the highest level whose frames are expected to keep its target
  // frame rate, from the seconds one frame took at the measure level; software
  // renderers get at most the low level. Returns the level.
  int PickFromFrameTime(float seconds, bool softwareRenderer);
  // A level chosen from a frame time (no state; for tests and the bench).
  static int LevelFor(float secondsAtMeasureLevel, bool softwareRenderer);

 private:
  World& world_;
  int level_ = kMeasureLevel;
  PictureSettings settings_;
  bool needsMeasure_ = true;
};

// The World's quality level (kept by its RenderRegistry; works headless too).
RenderQuality& Quality(World& world);

}  // namespace kc
