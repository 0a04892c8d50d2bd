// The day clock and what it drives each frame: the phases at the times of the day, the
// wrap at midnight, the day and night switches, the lagging fog colour and sun, the
// stars, forcing day and night; and the eased transitions every weather preset uses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "EnvFixture.h"
#include "environment/DayClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kc::test {
namespace {

TEST(DayNightCycle, TheClockRunsThroughTheDayAndNamesItsPhases) {
  Sky s(0.3f);  // 07:12
  auto* dial = s.w.CreateEntity("Dial")->AddComponent<Image>();
  auto* phase = s.w.CreateEntity("Phase")->AddComponent<Text>();
  dial->fillAmount = 0;
  s.cycle->circleUI = dial;
  s.cycle->phaseDay = phase;
  struct Row {
    float seconds;  // of game time since the start, dayLength 120
    float time;
    const char* phase;
  };
  // The day wraps to exactly 0 in the frame it passes 1, dropping at most a frame.
  const Row rows[] = {
      {0.02f, 0.3002f, "Morning"}, {20, 0.4667f, "Midday"},   {37, 0.6083f, "Afternoon"},
      {43, 0.6583f, "Evening"},    {60, 0.8f, "Evening"},     {61, 0.8083f, "Night"},
      {85, 0.0083f, "Night"},      {103, 0.1583f, "Sunrise"}, {115, 0.2583f, "Morning"},
  };
  float done = 0;
  for (const Row& r : rows) {
    RunFor(s.w, r.seconds - done);
    done = r.seconds;
    EXPECT_NEAR(s.cycle->timeOfDay, r.time, 1e-3f) << r.seconds << " s";
    if (r.seconds == 60) continue;  // 0.8 itself is the edge of two phases
    EXPECT_EQ(phase->text, r.phase) << r.seconds << " s";
    EXPECT_EQ(s.cycle->GetCurrentPhase(), r.phase);
  }
  EXPECT_NEAR(dial->fillAmount, s.cycle->timeOfDay, 0.01f) << "the dial follows the clock";

  // The edges of the phases, first matching row wins.
  const std::pair<float, const char*> edges[] = {
      {0, "Night"},         {0.1499f, "Night"},  {0.15f, "Sunrise"},   {0.25f, "Morning"},
      {0.45f, "Midday"},    {0.6f, "Afternoon"}, {0.62f, "Afternoon"}, {0.65f, "Evening"},
      {0.7999f, "Evening"}, {0.8f, "Night"},     {0.999f, "Night"},
  };
  for (auto [t, name] : edges) EXPECT_EQ(dayclock::PhaseName(t), name) << t;
}

TEST(DayNightCycle, MidnightWrapsToZeroAndReArmsTheSwitchesAndAPausedGameStandsStill) {
  Sky s(0.9975f);
  s.cycle->dayLength = 10;  // a frame is 0.002 of a day
  s.w.Frame(kFrame);        // to 0.9995: both switches fire in one frame
  ASSERT_TRUE(s.cycle->hasTriggeredDay);
  ASSERT_TRUE(s.cycle->hasTriggeredNight);
  s.w.Frame(kFrame);
  EXPECT_EQ(s.cycle->timeOfDay, 0.0f) << "exactly 0, not the overshoot";
  EXPECT_FALSE(s.cycle->hasTriggeredDay);
  EXPECT_FALSE(s.cycle->hasTriggeredNight);

  s.w.time().timeScale = 0;
  const float before = s.cycle->timeOfDay;
  RunFor(s.w, 5);
  EXPECT_EQ(s.cycle->timeOfDay, before);
}

TEST(DayNightCycle, WindowsProbesAndAmbienceSwitchOncePerDayAfterTheirTimes) {
  Sky s(0.1f);
  s.windows->EnableKeyword("_EMISSION");  // as the scene has it
  s.dayProbe->SetEnabled(false);
  s.cycle->dayLength = 100;  // 0.0002 of a day a frame
  RunFor(s.w, 11.8f);        // to 0.218
  EXPECT_TRUE(s.windows->IsKeywordEnabled("_EMISSION")) << "nothing fires before 0.22";
  EXPECT_FALSE(s.dayProbe->enabled());
  EXPECT_FALSE(s.day->isPlaying());

  RunFor(s.w, 0.4f);  // past 0.22
  EXPECT_FALSE(s.windows->IsKeywordEnabled("_EMISSION"));
  EXPECT_TRUE(s.dayProbe->enabled());
  EXPECT_FALSE(s.nightProbe->enabled());
  EXPECT_EQ(s.ambience->currentBaseAmbient.get(), s.day);
  EXPECT_TRUE(s.day->isPlaying());

  s.cycle->timeOfDay = 0.7999f;
  RunFor(s.w, 0.04f);
  EXPECT_TRUE(s.windows->IsKeywordEnabled("_EMISSION"));
  EXPECT_FALSE(s.dayProbe->enabled());
  EXPECT_TRUE(s.nightProbe->enabled());
  EXPECT_EQ(s.ambience->currentBaseAmbient.get(), s.night);
  // Once per day: a scene change of the probe is left alone until the next day.
  s.dayProbe->SetEnabled(true);
  RunFor(s.w, 1);
  EXPECT_TRUE(s.dayProbe->enabled());
}

TEST(DayNightCycle, FogColourAndSunFollowTheirCurvesWithALagAndRainLeavesTheSunAlone) {
  Sky s(0.5f);
  s.cycle->dayLength = 1e6f;  // the clock all but stands
  s.sun->intensity = 0;
  s.w.Frame(kFrame);  // Start, then the first frame's update
  // From transparent black, a hundredth of the way per frame (0.02 s of 2 s).
  EXPECT_NEAR(s.fog().fogColor.r, 0.6f * 0.01f, 1e-5f);
  EXPECT_NEAR(s.fog().fogColor.a, 0.01f, 1e-5f);
  EXPECT_NEAR(s.sun->intensity, 0.5f * 0.01f, 1e-5f);
  RunFor(s.w, 99 * kFrame);
  const float share = 1 - std::pow(0.99f, 100.0f);
  EXPECT_NEAR(s.fog().fogColor.r, 0.6f * share, 1e-3f);
  EXPECT_NEAR(s.sun->intensity, 0.5f * share, 1e-3f);
  EXPECT_EQ(s.cycle->lastFogColor, s.fog().fogColor);

  s.cycle->isRaining = true;
  RunFor(s.w, 2.1f);  // the transition started last runs to its end
  const float held = s.sun->intensity;
  RunFor(s.w, 1);
  EXPECT_FLOAT_EQ(s.sun->intensity, held) << "while raining nothing follows the curve";
  EXPECT_NEAR(s.fog().fogColor.r, 0.4f, 0.15f) << "and the fog goes to the rain colours";
}

TEST(DayNightCycle, StarsAndCloudsAreWrittenOnlyWhenTheyChange) {
  Sky s(0.5f);
  s.cycle->starAlphaCurve = Curve::Linear(0, 0.4f, 1, 0.4f);
  s.w.Frame(kFrame);
  EXPECT_FLOAT_EQ(s.stars->color().a, 0.4f);
  EXPECT_EQ(s.cloudMat->GetColor("_TintColor"), Color(0.9f, 0.9f, 0.9f, 0.5f));
  const uint64_t starVersion = s.stars->version(), cloudVersion = s.cloudMat->version();
  RunFor(s.w, 1);
  EXPECT_EQ(s.stars->version(), starVersion);
  EXPECT_EQ(s.cloudMat->version(), cloudVersion);
}

TEST(DayNightCycle, ForceNightAsksForDayThenNightAndHoldsUntilResumed) {
  Sky s(0.5f);
  s.cycle->dayLength = 120;
  RunFor(s.w, 1);
  s.cycle->ForceNight();
  // Both switches fired: the day loop was started, then the fade to night took over.
  EXPECT_TRUE(s.day->isPlaying());
  EXPECT_TRUE(s.night->isPlaying());
  EXPECT_EQ(s.ambience->currentBaseAmbient.get(), s.night);
  EXPECT_TRUE(s.windows->IsKeywordEnabled("_EMISSION"));
  EXPECT_FLOAT_EQ(s.stars->color().a, 1);
  EXPECT_FLOAT_EQ(s.sun->intensity, 0);
  RunFor(s.w, 3);
  EXPECT_FLOAT_EQ(s.cycle->timeOfDay, 0.85f);
  EXPECT_FLOAT_EQ(s.stars->color().a, 1);
  EXPECT_FLOAT_EQ(s.sun->intensity, 0);
  EXPECT_FALSE(s.cycle->isRaining) << "forcing leaves the weather alone";

  s.cycle->ResumeCycle();
  EXPECT_GT(s.sun->intensity, 0) << "the sun eases back to its curve at once";
  RunFor(s.w, 10);
  EXPECT_GT(s.cycle->timeOfDay, 0.85f);
  EXPECT_NEAR(s.sun->intensity, s.cycle->timeOfDay, 0.03f) << "with the lag of a follow";
  EXPECT_LT(s.stars->color().a, 0.2f) << "the stars follow their curve again";

  s.cycle->ForceDay();
  EXPECT_FLOAT_EQ(s.cycle->timeOfDay, 0.6f);
  EXPECT_FLOAT_EQ(s.sun->intensity, 1);
  EXPECT_FLOAT_EQ(s.stars->color().a, 0);
  EXPECT_FALSE(s.windows->IsKeywordEnabled("_EMISSION"));
  EXPECT_TRUE(s.dayProbe->enabled());
}

// Every kind of eased transition: it captures its start when it starts, applies its first
// step at once and then one a frame, reaches its target (exactly, where the kind ends
// exactly) after its duration, and a new one of the kind stops the old one.
TEST(DayNightCycle, EasedTransitionsCaptureTheirStartStepAtOnceAndReplaceEachOther) {
  struct Kind {
    const char* name;
    std::function<void(Sky&, float)> start;
    std::function<float(Sky&)> read;
    std::function<void(Sky&, float)> seed;  // the value before the transition
    std::function<void(Sky&, float)> duration;
    bool exactEnd;
  };
  const Kind kinds[] = {
      {"fog density", [](Sky& s, float v) { s.cycle->StartFogTransition(v); },
       [](Sky& s) { return s.fog().fogDensity; }, [](Sky& s, float v) { s.fog().fogDensity = v; },
       [](Sky& s, float d) { s.cycle->transitionDuration = d; }, true},
      {"sun intensity", [](Sky& s, float v) { s.cycle->StartSunTransition(v); },
       [](Sky& s) { return s.sun->intensity; }, [](Sky& s, float v) { s.sun->intensity = v; },
       [](Sky& s, float d) { s.cycle->transitionDuration = d; }, false},
      {"glass alpha", [](Sky& s, float v) { s.cycle->TransitionGlassAlpha(v); },
       [](Sky& s) { return s.glass->color().a; },
       [](Sky& s, float v) { dayclock::SetMainAlpha(*s.glass, v); },
       [](Sky& s, float d) { s.cycle->transitionDuration = d; }, true},
      {"second alpha", [](Sky& s, float v) { s.cycle->TransitionSecondAlpha(v); },
       [](Sky& s) { return s.glassSecond->GetFloat("_SecondAlpha"); },
       [](Sky& s, float v) { s.glassSecond->SetFloat("_SecondAlpha", v); },
       [](Sky& s, float d) { s.cycle->transitionDuration = d; }, true},
      {"body bump", [](Sky& s, float v) { s.cycle->TransitionBump(v); },
       [](Sky& s) { return s.body->GetFloat("_BumpStrength"); },
       [](Sky& s, float v) { s.body->SetFloat("_BumpStrength", v); },
       [](Sky& s, float d) { s.cycle->bumpLerpDuration = d; }, false},
      {"road gloss", [](Sky& s, float v) { s.cycle->SetRoadWetness(v > 0.5f); },
       [](Sky& s) { return s.gloss(); }, [](Sky& s, float v) { s.road->SetFloat("_GlossMapScale", v); },
       [](Sky& s, float d) { s.cycle->glossLerpDuration = d; }, true},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    Sky s(0.5f);
    s.cycle->isCyclePaused = true;  // nothing but the transition moves
    s.w.Frame(kFrame);
    RunFor(s.w, 3);  // the start's own transitions are over
    const float from = 0.3f, to = k.name == std::string("road gloss") ? 0.85f : 0.9f;
    k.seed(s, from);
    k.start(s, to);
    const float step = (to - from) * kFrame / 2;
    EXPECT_NEAR(k.read(s), from + step, 1e-5f) << "the first step at once";
    s.w.Frame(kFrame);
    EXPECT_NEAR(k.read(s), from + 2 * step, 1e-5f) << "one step a frame";
    // Something else moves the value: the running transition does not notice, a new one
    // starts from where the value is.
    k.seed(s, 0.5f);
    s.w.Frame(kFrame);
    EXPECT_NEAR(k.read(s), from + 3 * step, 1e-5f);
    k.start(s, to);
    const float restep = (to - (from + 3 * step)) * kFrame / 2;
    EXPECT_NEAR(k.read(s), from + 3 * step + restep, 1e-5f) << "the new one starts where the value is";
    s.w.Frame(kFrame);
    EXPECT_NEAR(k.read(s), from + 3 * step + 2 * restep, 1e-5f) << "and the old one stepped no more";
    RunFor(s.w, 2.1f);
    if (k.exactEnd)
      EXPECT_EQ(k.read(s), to);
    else
      EXPECT_NEAR(k.read(s), to, 1e-4f);

    // A transition of no length: the exact kinds jump, the others change nothing.
    k.duration(s, 0);
    k.seed(s, from);
    k.start(s, to);
    EXPECT_NEAR(k.read(s), k.exactEnd ? to : from, 1e-6f);
  }
}

}  // namespace
}  // namespace kc::test
