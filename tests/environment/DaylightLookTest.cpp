// The sky, the ambient light and the lamps following the sun: a table of sun angles, the
// lamps switched once at dusk and once at dawn, the rain's overcast eased in and out, and
// thick fog veiling the sky.
#include <gtest/gtest.h>

#include "EnvFixture.h"
#include "environment/DayNightCycle.h"
#include "environment/DaylightLook.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace kc::test {
namespace {

struct Sky {
  World w;
  Light* sun;
  DaylightLook* look;
  std::shared_ptr<Material> sky = Mat("Skybox/Gradient", "sky");
  std::shared_ptr<Material> lamp = Mat("Standard", "lamp");
  Entity* lights;
  explicit Sky(float angle, DayNightCycle* cycle = nullptr) {
    sun = w.CreateEntity("Sun")->AddComponent<Light>();
    SetSun(angle);
    lights = w.CreateEntity("StreetLights");
    Entity* e = w.CreateEntity("Look");
    e->SetActive(false);
    look = e->AddComponent<DaylightLook>();
    look->sun = sun;
    look->skybox = sky;
    look->cycle = cycle;
    look->nightMaterials = {lamp};
    look->nightObjects = {lights};
    e->SetActive(true);
    w.Frame(kFrame);
  }
  // The sun's height in degrees over the horizon (negative: below it).
  void SetSun(float angle) { sun->transform().SetRotation(EulerToQuat({angle, 170, 0})); }
};

TEST(DaylightLook, TheSkyAmbientAndLampsFollowTheSunsHeight) {
  struct Case {
    float angle;
    bool day, dusk, lamps;
  } cases[] = {{60, true, false, false}, {20, true, false, false}, {8, false, true, false},
               {3, false, true, true},   {-4, false, true, true},  {-40, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    Sky s(c.angle);
    const DaylightLook& l = *s.look;
    if (c.day) {
      EXPECT_GT(l.daylight, 0.9f);
    }
    if (c.lamps) {
      EXPECT_LT(l.daylight, l.lampsOnBelow);
    }
    EXPECT_EQ(l.dusk > 0.5f, c.dusk);
    EXPECT_EQ(l.lampsOn, c.lamps);
    EXPECT_EQ(s.lamp->IsKeywordEnabled("_EMISSION"), c.lamps);
    EXPECT_EQ(s.lights->activeSelf(), c.lamps);
    const Color zenith = s.sky->GetColor("_SkyTint");
    const Color ambient = s.w.System<RenderSettings>().ambientLight;
    if (c.angle > 15) {
      EXPECT_NEAR(zenith.b, l.daySky.b, 0.05f);
      EXPECT_NEAR(ambient.r, l.dayAmbient.r, 0.05f);
    }
    if (c.angle < -20) {
      // A night, not a black picture: the night colours are the floor.
      EXPECT_NEAR(zenith.b, l.nightSky.b, 1e-4f);
      EXPECT_NEAR(ambient.b, l.nightAmbient.b, 1e-4f);
      EXPECT_GT(ambient.b, 0.1f);
    }
    if (c.dusk) {
      EXPECT_GT(s.sky->GetColor("_HorizonColor").r, s.sky->GetColor("_HorizonColor").b);
    }
  }
}

TEST(DaylightLook, TheLampsSwitchOnceAtDuskAndOnceAtDawn) {
  Sky s(30);
  int switches = 0;
  bool was = s.look->lampsOn;
  for (float a = 30; a > -30; a -= 0.5f) {
    s.SetSun(a);
    s.w.Frame(kFrame);
    switches += s.look->lampsOn != was;
    was = s.look->lampsOn;
  }
  EXPECT_EQ(switches, 1);
  EXPECT_TRUE(was);
  for (float a = -30; a < 30; a += 0.5f) {
    s.SetSun(a);
    s.w.Frame(kFrame);
    switches += s.look->lampsOn != was;
    was = s.look->lampsOn;
  }
  EXPECT_EQ(switches, 2);
  EXPECT_FALSE(s.lamp->IsKeywordEnabled("_EMISSION"));
}

TEST(DaylightLook, RainClosesTheSkyOverTheOvercastTimeAndFogVeilsIt) {
  Sky s(50);
  auto* c = s.w.CreateEntity("Cycle")->AddComponent<DayNightCycle>();
  c->isCyclePaused = true;  // only its rain flag is read here
  s.look->cycle = c;
  c->isRaining = true;
  RunFor(s.w, s.look->overcastTime / 2);
  EXPECT_NEAR(s.look->overcast, 0.5f, 0.05f) << "eased, not at once";
  RunFor(s.w, s.look->overcastTime);
  EXPECT_FLOAT_EQ(s.look->overcast, 1);
  EXPECT_NEAR(s.sky->GetColor("_SkyTint").r, s.look->overcastSky.r, 0.02f);
  c->isRaining = false;
  RunFor(s.w, s.look->overcastTime + 0.1f);
  EXPECT_FLOAT_EQ(s.look->overcast, 0);
  // Thick fog: the sky takes the fog's colour.
  RenderSettings& rs = s.w.System<RenderSettings>();
  rs.fog = true;
  rs.fogColor = Color(0.9f, 0.2f, 0.2f, 1);
  rs.fogDensity = 0.03f;
  s.w.Frame(kFrame);
  EXPECT_GT(s.sky->GetColor("_SkyTint").r, 0.7f);
  rs.fogDensity = 0.001f;
  s.w.Frame(kFrame);
  EXPECT_LT(s.sky->GetColor("_SkyTint").r, 0.4f);
}

}  // namespace
}  // namespace kc::test
