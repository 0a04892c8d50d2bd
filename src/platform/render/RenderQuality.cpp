#include "platform/render/RenderQuality.h"

#include <algorithm>

#include "platform/render/RenderRegistry.h"

namespace kc {

namespace {

std::array<PictureSettings, RenderQuality::kLevels> MakeLevels() {
  std::array<PictureSettings, RenderQuality::kLevels> t;
  // 0 ultra low: the cheapest picture that still has the filmic light: no shadows, flat
  // ambient, lights per vertex, 0.6 of the window's size (a third of its pixels).
  PictureSettings& u = t[0];
  u.antiAliasing = AntiAliasing::Off;
  u.anisotropy = 1;
  u.hemisphereAmbient = false;
  u.reflections = false;
  u.shadows = ShadowFilter::Off;
  u.shadowMapSize = 512;
  u.bloom = false;
  u.pixelLights = false;
  u.renderScale = 0.6f;
  u.dynamicResolution = true;
  u.minRenderScale = 0.5f;
  u.targetFrameRate = 30;
  u.minPixels = 6;
  // 1 low (software renderers, where the pixel is the budget): the cheap shading of ultra
  // low (lights per vertex, the sky's colour for reflections) with the filmic light, sky and
  // ground ambient, hard shadows, the edge filter and bloom, at two thirds of the size.
  PictureSettings& l = t[1];
  l.antiAliasing = AntiAliasing::Fxaa;
  l.anisotropy = 2;
  l.reflections = false;
  l.shadows = ShadowFilter::Hard;
  l.shadowMapSize = 1024;
  l.bloom = true;
  l.pixelLights = false;
  l.renderScale = 0.67f;
  l.dynamicResolution = true;
  l.minRenderScale = 0.5f;
  l.targetFrameRate = 30;
  l.minPixels = 4;
  // 2 medium.
  PictureSettings& m = t[2];
  m.antiAliasing = AntiAliasing::Fxaa;
  m.anisotropy = 4;
  m.shadows = ShadowFilter::Soft;
  m.shadowMapSize = 1024;
  m.renderScale = 1;
  m.dynamicResolution = true;
  m.minRenderScale = 0.6f;
  m.targetFrameRate = 45;
  m.minPixels = 2;
  // 3 high: everything, at the window's full size.
  PictureSettings& h = t[3];
  h.antiAliasing = AntiAliasing::Msaa4;
  h.anisotropy = 8;
  h.shadows = ShadowFilter::Softer;
  h.shadowMapSize = 2048;
  h.renderScale = 1;
  h.dynamicResolution = true;
  h.minRenderScale = 0.7f;
  h.targetFrameRate = 60;
  return t;
}

}  // namespace

const std::array<PictureSettings, RenderQuality::kLevels>& RenderQuality::Levels() {
  static const auto levels = MakeLevels();
  return levels;
}

const char* RenderQuality::LevelName(int level) {
  static const char* const names[kLevels] = {"Ultra low", "Low", "Medium", "High"};
  return names[std::clamp(level, 0, kLevels - 1)];
}

float RenderQuality::RelativeCost(int level) {
  // The garage's frame (1280x720, the showroom) against the medium level's: the process's
  // CPU time per frame, medians of three in one run of bench_render_garage_bench on two
  // cores with llvmpipe (75, 127, 252 and 719 ms).
  static const float cost[kLevels] = {0.3f, 0.5f, 1.0f, 2.85f};
  return cost[std::clamp(level, 0, kLevels - 1)];
}

RenderQuality& Quality(World& world) { return world.System<RenderRegistry>().quality(); }

RenderQuality::RenderQuality(World& world) : world_(world) { settings_ = Levels()[level_]; }

void RenderQuality::SetLevel(int level) {
  level_ = std::clamp(level, 0, kLevels - 1);
  settings_ = Levels()[level_];
  needsMeasure_ = false;
}

int RenderQuality::LevelFor(float seconds, bool softwareRenderer) {
  int best = 0;
  for (int l = kLevels - 1; l > 0; --l) {
    const float expected = seconds * RelativeCost(l) / RelativeCost(kMeasureLevel);
    if (expected * static_cast<float>(Levels()[l].targetFrameRate) <= 1.0f) {
      best = l;
      break;
    }
  }
  return softwareRenderer ? std::min(best, 1) : best;
}

int RenderQuality::PickFromFrameTime(float seconds, bool softwareRenderer) {
  const int l = LevelFor(seconds, softwareRenderer);
  SetLevel(l);
  world_.log().Info(std::string("render quality: ") + LevelName(l) + " (level " + std::to_string(l) +
                    "), picked from a first frame of " +
                    std::to_string(static_cast<int>(seconds * 1000 + 0.5f)) + " ms" +
                    (softwareRenderer ? " on a software renderer" : ""));
  return l;
}

}  // namespace kc
