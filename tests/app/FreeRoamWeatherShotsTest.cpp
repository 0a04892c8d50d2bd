// The map's day and weather in the real window, set through the console as a player's
// game would reach them: noon, sunset, night, rain (once the road is wet) and fog, each
// screenshot checked for what makes it read as what it is. The pixels measured are those
// of the world (the HUD's columns and the car's pedals left out).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Entity.h"
#include "support/WindowWorld.h"

namespace kc {
namespace {

struct Look {
  float brightness = 0;  // mean of (r + g + b) / 3 over the world's pixels
  float saturation = 0;  // mean of max - min
  float warmth = 0;      // mean of r - b
  float contrast = 0;    // standard deviation of the brightness
};

class WeatherShots : public ::testing::Test, public test::WindowWorld {
 protected:
  WeatherShots() : WindowWorld("freeroam-weather") {}

  static constexpr int kW = 960, kH = 540;

  void Open() {
    ASSERT_TRUE(OpenWindow(kW, kH));
    Ok("pref set int CarSelected 0");
    Ok("pref set int SpawnSelected 0");
    Ok("load FreeRoam");
    Ok("framelen 0.02");
    Ok("wait 1");
    // The forecast's own draw is the scene's business; each shot sets its weather.
    Ok("call /WeatherManager RandomWeatherGenerator.ClearDay");
  }

  // Sets the clock and lets the lagging colours settle (the fog colour and the sun follow
  // over the cycle's transition time).
  void At(float time) {
    Ok("set /WeatherManager DayNightCycle.timeOfDay " + std::to_string(time));
    Ok("framelen 0.1");
    Ok("wait 8");
    Ok("framelen 0.02");
    Ok("wait 0.2");
  }

  // The band of the picture between the top buttons and the pedals, inside the side columns.
  static bool InWorld(int x, int y) {
    return x > kW * 0.14f && x < kW * 0.75f && y > kH * 0.16f && y < kH * 0.78f;
  }
  static Look Measure(const Texture& t, float y0 = 0, float y1 = 1) {
    Look l;
    double sum = 0, sq = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * kH); y < static_cast<int>(y1 * kH); ++y)
      for (int x = 0; x < kW; ++x) {
        if (!InWorld(x, y)) continue;
        const Color c = t.GetPixel(x, y);
        const float b = (c.r + c.g + c.b) / 3;
        sum += b;
        sq += b * b;
        l.saturation += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        l.warmth += c.r - c.b;
        ++n;
      }
    l.brightness = static_cast<float>(sum / n);
    l.contrast = static_cast<float>(std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n))));
    l.saturation /= static_cast<float>(n);
    l.warmth /= static_cast<float>(n);
    return l;
  }
  // Pixels of the sky strip over the town (between the top buttons).
  static Color SkyAt(const Texture& t) {
    Color s{0, 0, 0, 0};
    int n = 0;
    for (int y = static_cast<int>(kH * 0.16f); y < static_cast<int>(kH * 0.22f); ++y)
      for (int x = static_cast<int>(kW * 0.3f); x < static_cast<int>(kW * 0.45f); ++x, ++n)
        s = s + t.GetPixel(x, y);
    return s / static_cast<float>(n);
  }
  static int Count(const Texture& t, bool (*test)(Color)) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += InWorld(x, y) && test(t.GetPixel(x, y));
    return n;
  }
  static bool LitWindow(Color c) { return c.r > 0.8f && c.g > 0.55f && c.b < 0.7f * c.r; }
};

TEST_F(WeatherShots, NoonSunsetAndNightEachReadAsTheirTimeOfDay) {
  Open();
  At(0.5f);
  auto noon = Shot("noon");
  At(0.735f);
  auto sunset = Shot("sunset");
  At(0.9f);
  auto night = Shot("night");
  const Look n = Measure(*noon), s = Measure(*sunset), k = Measure(*night);
  RecordProperty("noon_brightness", std::to_string(n.brightness));
  RecordProperty("sunset_brightness", std::to_string(s.brightness));
  RecordProperty("night_brightness", std::to_string(k.brightness));
  // Noon: a bright, blue sky over a sunlit, coloured land.
  const Color noonSky = SkyAt(*noon);
  EXPECT_GT(noonSky.b, 0.6f);
  EXPECT_GT(noonSky.b, noonSky.r + 0.1f);
  EXPECT_GT(n.brightness, 0.35f);
  // Sunset: warm (red over blue) in the sky and on the land, dimmer than noon.
  const Color sunsetSky = SkyAt(*sunset);
  EXPECT_GT(sunsetSky.r, sunsetSky.b + 0.05f) << "a red sky";
  EXPECT_GT(s.warmth, n.warmth + 0.03f);
  EXPECT_LT(s.brightness, n.brightness);
  // Night: dark and blue, but a night one can drive in, not a black picture: the land
  // still shows, the windows glow, the sky is deep blue, not black.
  EXPECT_LT(k.brightness, 0.45f * n.brightness);
  EXPECT_GT(k.brightness, 0.04f) << "black, not night";
  EXPECT_GT(k.contrast, 0.03f) << "the land's shapes still show";
  const Color nightSky = SkyAt(*night);
  EXPECT_GT(nightSky.b, nightSky.r);
  EXPECT_GT(Count(*night, LitWindow), 200) << "lit windows";
}

TEST_F(WeatherShots, RainGreysTheSkyFallsInStreaksAndWetsTheRoadFogHidesTheDistance) {
  Open();
  At(0.45f);
  auto dry = Shot("dry");
  Ok("call /WeatherManager RandomWeatherGenerator.RainyDay");
  // The road turns wet 40 s into the rain; the sky at once.
  Ok("framelen 0.25");
  Ok("wait 46");
  Ok("framelen 0.02");
  Ok("wait 0.5");
  auto rain = Shot("rain");
  // The same picture without the falling drops: what they add is the rain one sees.
  Ok("set \"/Main Camera/Rain\" active false");
  Ok("wait 0.1");
  auto still = Shot("rain_without_drops");
  Ok("set \"/Main Camera/Rain\" active true");
  const Look d = Measure(*dry), r = Measure(*rain);
  const Color sky = SkyAt(*rain);
  EXPECT_LT(std::max({sky.r, sky.g, sky.b}) - std::min({sky.r, sky.g, sky.b}), 0.1f) << "a grey sky";
  EXPECT_LT(r.saturation, d.saturation * 0.8f) << "rain takes the colour out";
  EXPECT_LT(r.brightness, d.brightness);
  int streaks = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!InWorld(x, y)) continue;
      const Color a = rain->GetPixel(x, y), b = still->GetPixel(x, y);
      streaks += (a.r + a.g + a.b) - (b.r + b.g + b.b) > 0.15f;
    }
  RecordProperty("rain_streak_pixels", std::to_string(streaks));
  EXPECT_GT(streaks, 800) << "the drops are on screen";
  // The wet road: glossy, it mirrors the light sky: the road beside the car is brighter
  // against the grass than it was dry (dry, the sunlit grass outshines the asphalt).
  auto mean = [](const Texture& t, float x0, float x1, float y0, float y1) {
    double s = 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * kH); y < static_cast<int>(y1 * kH); ++y)
      for (int x = static_cast<int>(x0 * kW); x < static_cast<int>(x1 * kW); ++x, ++n) {
        const Color c = t.GetPixel(x, y);
        s += (c.r + c.g + c.b) / 3;
      }
    return static_cast<float>(s / n);
  };
  auto roadOverGrass = [&](const Texture& t) {
    return mean(t, 0.3f, 0.4f, 0.5f, 0.56f) - mean(t, 0.15f, 0.22f, 0.45f, 0.5f);
  };
  EXPECT_GT(roadOverGrass(*rain), roadOverGrass(*dry) + 0.1f) << "the road shines";
  EXPECT_EQ(Value("material get materials/freeroam/road.mat _GlossMapScale"), 0.85f);

  // Fog: the rain ends and the fog comes in; the distance goes grey and flat.
  Ok("call /WeatherManager RandomWeatherGenerator.NormalDay");
  Ok("call /WeatherManager RandomWeatherGenerator.FogDay");
  Ok("framelen 0.1");
  Ok("wait 15");
  Ok("framelen 0.02");
  Ok("wait 0.2");
  auto fog = Shot("fog");
  const Look far = Measure(*fog, 0.16f, 0.4f), farDry = Measure(*dry, 0.16f, 0.4f);
  EXPECT_LT(far.contrast, farDry.contrast * 0.6f) << "the houses down the road fade";
  EXPECT_LT(far.saturation, 0.15f) << "a pale, grey-blue fog";
  EXPECT_GT(far.brightness, 0.35f) << "a pale fog, not a dark one";
}

}  // namespace
}  // namespace kc
