// The lighter environment components: the reduced day-night cycle, day and night by
// animation, the random rain shower, and the real-date clocks and decorations.
#include <gtest/gtest.h>

#include <set>

#include "EnvFixture.h"
#include "environment/Clock.h"
#include "environment/ClockUI.h"
#include "environment/DateHour.h"
#include "environment/DayAndNight.h"
#include "environment/LocalClock.h"
#include "environment/WeatherShower.h"
#include "environment/day_night_cycle_NOoptimized.h"
#include "environment/kalendar.h"
#include "platform/core/Format.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "props/AnimTestKit.h"

namespace kc::test {
namespace {

// Wires each small sky or calendar component to objects built in code, steps the world by hand and
// reads the result from the lights, materials, particles, animators and labels that the component
// drives. Light2 is the shared set-up for the reduced cycle: its fields must be filled before the
// first frame, after which a preset method is called and time is run until its two-second
// transition has ended. The other tests build their own World. The shower test needs a fixed
// random seed to repeat its choices, while the clock and decoration tests pass the date straight
// to Show, so their fixed expectations do not depend on the day they run.
struct Light2 {
  World w;
  day_night_cycle_NOoptimized* c;
  Light* sun;
  ParticleSystem* clouds;
  Entity* rain;
  std::shared_ptr<Material> drops = Mat("Kitcar/Car Glass", "Drops");
  std::shared_ptr<Material> glass = Mat("Kitcar/Car Glass", "Glass");
  std::shared_ptr<Material> body = Mat("Kitcar/Car Paint", "Body");
  std::shared_ptr<Material> stars = Mat("Kitcar/Stars", "Stars");

  Light2() {
    c = w.CreateEntity("Cycle")->AddComponent<day_night_cycle_NOoptimized>();
    // The middle of the day, so both linear curves below give 0.5 and the star alpha is known
    // before a test changes anything.
    c->timeOfDay = 0.5f;
    sun = w.CreateEntity("Sun")->AddComponent<Light>();
    c->sun = sun;
    c->SunshadowInt = sun;
    // The curve returns its input: timeOfDay 0.85 gives intensity 0.85, so a test can compare the
    // sun directly with the forced time.
    c->lightIntensity = Curve::Linear(0, 0, 1, 1);
    c->FogColor = Flat({0.6f, 0.7f, 0.8f, 1});
    c->starAlphaCurve = Curve::Linear(0, 1, 1, 0);
    c->StarMat = stars;
    clouds = w.CreateEntity("Clouds")->AddComponent<ParticleSystem>();
    c->Clouds = clouds;
    rain = w.CreateEntity("Rain");
    rain->SetActive(false);
    c->RainParticle = rain;
    // The two glass materials get different colours and starting alphas, so the checks after rain
    // show that only the alpha moves and that each keeps its own red, green and blue.
    drops->SetMainColor({0.2f, 0.3f, 0.4f, 0});
    glass->SetMainColor({0.5f, 0.5f, 0.5f, 0.1f});
    c->CarGlassDynamic = drops;
    c->CarGlassStatic = glass;
    c->CarBody = {body};
    body->SetFloat("_BumpStrength", 0.4f);  // as the scene left it: nothing resets it
    w.System<RenderSettings>().fogDensity = 0.0008f;
  }
};

TEST(day_night_cycle_NOoptimized, RainWetsTheGlassAtOnceAndThePresetsChangeParticlesAtOnce) {
  Light2 s;
  s.w.Frame(kFrame);
  EXPECT_FLOAT_EQ(s.body->GetFloat("_BumpStrength"), 0.4f) << "it does nothing when it starts";
  EXPECT_FALSE(s.w.log().Contains("Player not found. Retrying..."));
  EXPECT_EQ(s.w.System<RenderSettings>().fogColor, Color(0.6f, 0.7f, 0.8f, 1)) << "the fog colour at once";
  EXPECT_NEAR(s.stars->color().a, 0.5f, 1e-3f);

  s.c->RainyDay();
  EXPECT_TRUE(s.c->isRaining);
  EXPECT_TRUE(s.rain->activeSelf());
  EXPECT_EQ(s.clouds->maxParticles, 300);
  EXPECT_FLOAT_EQ(s.clouds->rateOverTime, 50);
  EXPECT_GT(s.drops->color().a, 0) << "no 40-second delay";
  RunFor(s.w, 1);
  // This call comes halfway through the first two-second transition, so the new one starts from
  // the values reached, not from the dry ones.
  s.c->RainyDay();  // again: the glass and bump transitions start over
  const float half = s.drops->color().a;
  // After 1 s of 2 s the alpha is 0.75 / 2 = 0.375. The restarted transition has already taken its
  // first step, 0.02 s of 2 s or 1% of the remaining 0.375, which gives about 0.379.
  EXPECT_NEAR(half, 0.75f / 2 + (0.75f - 0.75f / 2) * 0.01f, 0.01f);
  // Slightly longer than the 2 s transition, so that its last step has run and the exact target
  // values can be compared.
  RunFor(s.w, 2.05f);
  EXPECT_EQ(s.drops->color(), Color(0.2f, 0.3f, 0.4f, 0.75f)) << "its own colour, the target alpha";
  EXPECT_EQ(s.glass->color(), Color(0.5f, 0.5f, 0.5f, 0.75f));
  EXPECT_FLOAT_EQ(s.body->GetFloat("_BumpStrength"), 1);
  EXPECT_FLOAT_EQ(s.w.System<RenderSettings>().fogDensity, 0.03f);
  EXPECT_FLOAT_EQ(s.sun->intensity, 0);

  s.c->ClearSkyDay();
  EXPECT_EQ(s.clouds->maxParticles, 50);
  EXPECT_TRUE(s.c->isRaining) << "clear sky changes only the clouds";
  // The rain flag survived the clear sky, so this call still has the rain to end: the Rain object
  // goes off and the glass, bumps and fog ease back.
  s.c->NormalDay();
  EXPECT_FALSE(s.rain->activeSelf());
  EXPECT_EQ(s.clouds->maxParticles, 100);
  EXPECT_FLOAT_EQ(s.clouds->rateOverTime, 10);
  RunFor(s.w, 2.05f);
  EXPECT_EQ(s.drops->color().a, 0);
  EXPECT_FLOAT_EQ(s.body->GetFloat("_BumpStrength"), 0);
  // The same density that the set-up put in RenderSettings before the first frame.
  EXPECT_FLOAT_EQ(s.w.System<RenderSettings>().fogDensity, 0.0008f);

  s.c->FogDay();
  RunFor(s.w, 2.05f);
  EXPECT_FLOAT_EQ(s.w.System<RenderSettings>().fogDensity, 0.04f);
}

TEST(day_night_cycle_NOoptimized, ForcingMovesTheSunToItsCurveAndLeavesTheStarsToTheClock) {
  Light2 s;
  s.w.Frame(kFrame);
  s.c->ForceNight();
  EXPECT_TRUE(s.c->isCyclePaused);
  EXPECT_FLOAT_EQ(s.c->timeOfDay, 0.85f);
  RunFor(s.w, 2.05f);
  EXPECT_FLOAT_EQ(s.sun->intensity, 0.85f) << "eased to the curve at 0.85, exactly";
  // The star curve at 0.85 would give 0.15. The alpha stays near the 0.5 of the starting time
  // because the paused clock does not drive it.
  EXPECT_NEAR(s.stars->color().a, 0.5f, 0.01f) << "forcing does not touch the stars";
  s.c->ForceDay();
  EXPECT_FLOAT_EQ(s.c->timeOfDay, 0.5f);
  s.c->ResumeCycle();
  EXPECT_FALSE(s.c->isCyclePaused);
  // Only the direction is checked: the clock must move on from the forced 0.5, at whatever rate
  // the cycle has.
  RunFor(s.w, 1);
  EXPECT_GT(s.c->timeOfDay, 0.5f);
}

TEST(DayAndNight, TheSkyStartsTurningAfterFiveMinutesAndButtonsSwitchLampsAndWindows) {
  World w;
  auto windows = Mat("Standard", "Windows");
  Entity* sky = w.CreateEntity("Sky");
  auto* rotate = AddAnimator(sky, MoveController({{"Rotate", 0, 10, 10, ""}}, "Rotate"));
  // The animator has to start disabled, otherwise the checks on either side of the five minutes
  // could not tell who enabled it.
  rotate->SetEnabled(false);
  Entity* ind = w.CreateEntity("Indicator");
  auto* indicator = AddAnimator(
      ind, MoveController({{"DayNightIndicatorPostion", 0, 10, 10, ""}}, "DayNightIndicatorPostion"));
  Entity* lamp = w.CreateEntity("Lamp");
  auto* dn = w.CreateEntity("DayAndNight")->AddComponent<DayAndNight>();
  dn->HouseWindows = windows;
  dn->WeatherManager = rotate;
  dn->DayNightIndicator = indicator;
  // The null entry makes Night and Day walk over an empty slot in the lamp list; both must still
  // switch the real lamp.
  dn->LampsLightsStatic = {lamp, nullptr};
  // 299.9 s and then 0.2 s more put the two checks just before and just after 300 s.
  RunFor(w, 299.9f);
  EXPECT_FALSE(rotate->enabled());
  RunFor(w, 0.2f);
  EXPECT_TRUE(rotate->enabled());
  EXPECT_TRUE(w.log().Contains("WeatherManager Animator enabled after 5 minutes."));

  dn->Night();
  EXPECT_TRUE(dn->isNight);
  EXPECT_TRUE(windows->IsKeywordEnabled("_EMISSION"));
  EXPECT_TRUE(lamp->activeSelf());
  dn->Day();
  EXPECT_FALSE(dn->isNight);
  EXPECT_FALSE(windows->IsKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(lamp->activeSelf());

  dn->SkipToNight();
  // Skipping sets the speed of both animators to 0 as well as their position; without that the sky
  // would drift on from the chosen time.
  EXPECT_EQ(rotate->speed, 0);
  EXPECT_EQ(indicator->speed, 0);
  EXPECT_NEAR(rotate->normalizedTime(), 0.55f, 1e-4f);
  EXPECT_NEAR(indicator->normalizedTime(), 0.55f, 1e-4f);
  RunFor(w, 1);
  // The clip moves x from 0 to 10, so normalised time 0.55 is x = 5.5, unchanged after a second of
  // running.
  EXPECT_NEAR(sky->transform().localPosition().x, 5.5f, 1e-3f) << "held there";
  dn->SkipToDay();
  EXPECT_NEAR(rotate->normalizedTime(), 0, 1e-4f);
  dn->ResumeDayNight();
  EXPECT_EQ(rotate->speed, 1);
  EXPECT_EQ(indicator->speed, 1);
}

TEST(WeatherShower, FollowsTheCameraAndDecidesEveryFewSecondsWhetherItRains) {
  World w;
  // A fixed seed makes the twenty decisions the same in each run. The checks after the loop need
  // both outcomes and several rates among them, so another seed could fail without a change in the
  // component.
  w.random().Seed(4);
  Entity* camera = w.CreateEntity("Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>();
  camera->transform().SetPosition({10, 2, -3});
  Entity* e = w.CreateEntity("Shower");
  auto* shower = e->AddComponent<WeatherShower>();
  shower->offset = {0, 15, 0};
  auto* drops = w.CreateEntity("Drops", e)->AddComponent<ParticleSystem>();
  auto* sound = Source(w, "RainSound", Loop(), false);
  shower->particles = drops;
  shower->source = sound;
  w.Frame(kFrame);
  // Camera position plus offset: (10, 2 + 15, -3).
  EXPECT_EQ(e->transform().position(), Vec3(10, 17, -3));
  std::set<bool> seen;
  std::set<int> rates;
  for (int decision = 0; decision < 20; ++decision) {
    seen.insert(shower->IsRaining);
    // Particles and sound must agree with the flag in both states, including their loop settings,
    // whichever way the decision went.
    EXPECT_EQ(drops->isPlaying, shower->IsRaining);
    EXPECT_EQ(drops->loop, shower->IsRaining);
    EXPECT_EQ(sound->isPlaying(), shower->IsRaining);
    EXPECT_EQ(sound->loop, shower->IsRaining);
    if (shower->IsRaining) {
      const int rate = static_cast<int>(drops->rateOverTime);
      // The rate is a float; equality after the cast to int and back shows that a whole number was
      // drawn.
      EXPECT_EQ(static_cast<float>(rate), drops->rateOverTime);
      EXPECT_GE(rate, 150);
      EXPECT_LE(rate, 299);
      rates.insert(rate);
    } else {
      EXPECT_EQ(drops->rateOverTime, 0);
    }
    RunFor(w, 3);  // FadeTime: the next decision
  }
  EXPECT_EQ(seen.size(), 2u);
  // More than two different rates show that the rate is drawn again and not fixed once.
  EXPECT_GT(rates.size(), 2u);
  camera->transform().SetPosition({0, 0, 0});
  w.Frame(kFrame);
  EXPECT_EQ(e->transform().position(), Vec3(0, 15, 0));
}

// Builds a std::tm, which counts years from 1900 and months from 0: 1 March 2025 is stored as 125,
// 2, 1. The weekday field is left at 0, which means Sunday, so a formatter that prints the weekday
// has to work it out from the date.
std::tm Date(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return t;
}

TEST(RealTimeClocks, ShowTheDateAndTimeInTheirPatterns) {
  World w;
  auto* big = w.CreateEntity("Big")->AddComponent<TextMesh>();
  auto* label = w.CreateEntity("Label")->AddComponent<Text>();
  auto* stamp = w.CreateEntity("Stamp")->AddComponent<Text>();
  auto* clock = w.CreateEntity("Clock")->AddComponent<Clock>();
  auto* clockUi = w.CreateEntity("ClockUI")->AddComponent<ClockUI>();
  auto* dateHour = w.CreateEntity("DateHour")->AddComponent<DateHour>();
  clock->largeText = big;
  clockUi->Text1 = label;
  dateHour->Stamp = stamp;
  clock->Show(Date(2025, 3, 1, 9, 5));
  EXPECT_EQ(big->text, "09:05 01-03-2025");
  clock->Show(Date(2024, 12, 24, 7, 5));
  EXPECT_EQ(big->text, "07:05 24-12-2024");
  clockUi->Show(Date(2025, 3, 1, 21, 40));
  // 1 March 2025 was a Saturday although tm_wday holds 0. The spaces, trailing ones included,
  // belong to the pattern.
  EXPECT_EQ(label->text, "Saturday  21:40  ");
  dateHour->Show(Date(2025, 3, 1, 21, 40));
  EXPECT_EQ(dateHour->Date, "3/1/2025");
  // 21:40 in the 12-hour form, with no leading zero, unlike the padded 24-hour pattern of Clock.
  EXPECT_EQ(dateHour->Hour, "9:40 PM");
  EXPECT_EQ(dateHour->Complete, "Saturday, March 1, 2025 9:40 PM");
  EXPECT_EQ(stamp->text, dateHour->Complete);

  // When they start they show the device's clock now.
  w.Frame(kFrame);
  const std::tm now = LocalNow();
  EXPECT_EQ(big->text, FormatDateTime(now, "HH:mm dd-MM-yyyy"));
  EXPECT_EQ(dateHour->Date, FormatDateTimeStandard(now, 'd'));
}

TEST(kalendar, ShowsTheDecorationOfTheDay) {
  World w;
  auto* k = w.CreateEntity("Kalendar")->AddComponent<kalendar>();
  // Index 0 is DecorationX, the one shown on the tested days outside the special ranges; the table
  // below refers to these indices.
  Entity* d[5];
  const char* names[] = {"X", "1", "2", "3", "4"};
  for (int i = 0; i < 5; ++i) d[i] = w.CreateEntity(std::string("Decoration") + names[i]);
  k->DecorationX = d[0];
  k->Decoration1 = d[1];
  k->Decoration2 = d[2];
  k->Decoration3 = d[3];
  k->Decoration4 = d[4];
  struct Day {
    int day, month;
    int shown;  // index into d
  };
  // The dates sit on both sides of each change: Decoration1 from 1 to 5 November, Decoration2 from
  // 18 to 29 December, Decoration3 on 30 December and Decoration4 from 1 to 4 January. 31 December
  // falls between two ranges and gets DecorationX.
  const Day days[] = {{31, 10, 0}, {1, 11, 1},  {3, 11, 1},  {5, 11, 1}, {6, 11, 0}, {17, 12, 0}, {18, 12, 2},
                      {29, 12, 2}, {30, 12, 3}, {31, 12, 0}, {1, 1, 4},  {4, 1, 4},  {5, 1, 0},   {15, 6, 0}};
  for (const Day& day : days) {
    // The same component is used for the whole table, so each call must also hide what the
    // previous date showed.
    k->Show(day.day, day.month);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(d[i]->activeSelf(), i == day.shown)
          << day.day << "." << day.month << " Decoration" << names[i];
  }
}

}  // namespace
}  // namespace kc::test
