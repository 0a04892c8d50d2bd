// The weather forecast: the weighted draw with its limits on repeats, the three-slot
// icon row, the indicators, the countdown and the changes on real time (also while the
// game is paused), and skipping a weather.
#include <gtest/gtest.h>

#include <map>

#include "EnvFixture.h"
#include "environment/RandomWeatherGenerator.h"
#include "platform/ui/RectTransformUI.h"
#include "platform/ui/Text.h"

namespace kc::test {
namespace {

char Letter(const std::string& entry) {
  return entry == "ClearDay" ? 'C' : entry == "NormalDay" ? 'N' : entry == "RainyDay" ? 'R' : 'F';
}

// A forecast wired to a real day-night cycle, with icon templates, a row and indicators.
struct Forecast : Sky {
  RandomWeatherGenerator* gen;
  Text* timer;
  Entity* row;
  Entity *clearOn, *normalOn, *rainOn, *fogOn;

  explicit Forecast(uint64_t seed = 7, float fogChance = 0.1f) : Sky(0.5f) {
    w.random().Seed(seed);
    Entity* e = w.CreateEntity("Forecast");
    e->SetActive(false);  // fields first, as a scene sets them
    gen = e->AddComponent<RandomWeatherGenerator>();
    gen->DayNightScript = cycle;
    gen->fogChance = fogChance;
    timer = w.CreateEntity("Timer")->AddComponent<Text>();
    gen->timerText = timer;
    row = w.CreateEntity("Row");
    row->AddComponent<RectTransformUI>();
    Entity* templates = w.CreateEntity("Templates");
    templates->SetActive(false);
    auto icon = [&](const char* name, EntityRef& field) {
      Entity* t = w.CreateEntity(name, templates);
      t->AddComponent<RectTransformUI>()->sizeDelta = {64, 64};
      field = t;
    };
    icon("ClearIcon", gen->clearIcon);
    icon("NormalIcon", gen->normalIcon);
    icon("RainIcon", gen->rainIcon);
    icon("FogIcon", gen->fogIcon);
    gen->forecastContainer = row;
    gen->ClearDayIndicator = clearOn = w.CreateEntity("ClearOn");
    gen->NormalDayIndicator = normalOn = w.CreateEntity("NormalOn");
    gen->RainDayIndicator = rainOn = w.CreateEntity("RainOn");
    gen->FogDayIndicator = fogOn = w.CreateEntity("FogOn");
    e->SetActive(true);
  }
  std::string forecast() const {
    std::string s;
    for (const std::string& e : gen->forecastArray) s += Letter(e);
    return s;
  }
  // The icons shown, by the templates they copy, after the frame's destroys.
  std::string icons() {
    std::string s;
    for (Transform* t : row->transform().children()) {
      if (t->entity().destroyQueued()) continue;
      const std::string& n = t->entity().name();
      s += n[0] == 'C' ? 'C' : n[0] == 'N' ? 'N' : n[0] == 'R' ? 'R' : 'F';
    }
    return s;
  }
  std::string inForce() const {
    std::string s;
    for (auto [e, c] : {std::pair{clearOn, 'C'}, {normalOn, 'N'}, {rainOn, 'R'}, {fogOn, 'F'}})
      if (e->activeSelf()) s += c;
    return s;
  }
};

TEST(Forecast, DrawsByTheWeights) {
  Forecast f;
  std::map<std::string, int> counts;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    f.gen->lastWeatherType = "Normal";  // no forced entry: the weights alone
    f.gen->repeatCount = 0;
    ++counts[f.gen->GetNextWeather()];
  }
  EXPECT_NEAR(counts["ClearDay"] / double(n), 0.40, 0.015);
  EXPECT_NEAR(counts["NormalDay"] / double(n), 0.35, 0.015);
  EXPECT_NEAR(counts["RainyDay"] / double(n), 0.15, 0.015);
  EXPECT_NEAR(counts["FogDay"] / double(n), 0.10, 0.015);

  // Weights need not add up to 1, and a weight of 0 removes its kind.
  f.gen->clearChance = 0;
  f.gen->normalChance = 2;
  f.gen->rainChance = 2;
  f.gen->fogChance = 0;
  counts.clear();
  for (int i = 0; i < 2000; ++i) {
    f.gen->lastWeatherType = "Normal";
    ++counts[f.gen->GetNextWeather()];
  }
  EXPECT_EQ(counts.count("ClearDay"), 0u);
  EXPECT_EQ(counts.count("FogDay"), 0u);
  EXPECT_NEAR(counts["RainyDay"] / 2000.0, 0.5, 0.04);
}

TEST(Forecast, RepeatsAreLimitedAndAForcedEntryIsNormal) {
  struct Case {
    float clear, normal, rain, fog;
    const char* sequence;  // twelve draws from a fresh forecast ("Normal" drawn last)
  };
  const Case cases[] = {
      {1, 0, 0, 0, "CCCNCCCNCCCN"},  // three "Clear" at most
      {0, 0, 1, 0, "RRNRRNRRNRRN"},  // two "Rain"
      {0, 0, 0, 1, "FNFNFNFNFNFN"},  // never two "Fog"
      {0, 0, 0, 0, "FNFNFNFNFNFN"},  // all weights 0: r = 0 is below no bound
  };
  for (const Case& c : cases) {
    Forecast f;
    f.gen->lastWeatherType = "Normal";
    f.gen->repeatCount = 0;
    f.gen->clearChance = c.clear;
    f.gen->normalChance = c.normal;
    f.gen->rainChance = c.rain;
    f.gen->fogChance = c.fog;
    std::string drawn;
    for (int i = 0; i < 12; ++i) drawn += Letter(f.gen->GetNextWeather());
    EXPECT_EQ(drawn, c.sequence);
  }

  // With the default weights, a long run keeps the limits.
  Forecast f(99);
  std::string run;
  for (int i = 0; i < 20000; ++i) run += Letter(f.gen->GetNextWeather());
  EXPECT_EQ(run.find("CCCC"), std::string::npos);
  EXPECT_EQ(run.find("RRR"), std::string::npos);
  EXPECT_EQ(run.find("FF"), std::string::npos);
  EXPECT_NE(run.find("CCC"), std::string::npos);
  EXPECT_NE(run.find("RR"), std::string::npos);
  for (size_t i = 0; i + 1 < run.size(); ++i)
    if (run[i] == 'F') {
      ASSERT_EQ(run[i + 1], 'N') << "after fog at " << i;
    }
}

TEST(Forecast, StartsWithThreeIconsAndChangesOnRealTimeAlsoWhilePaused) {
  Forecast f(3, 0);  // no fog: every weather lasts 210 s
  f.w.Frame(kFrame);
  // Start drew three, the change routine's first pass applied the first and drew a fourth.
  EXPECT_EQ(f.forecast().size(), 3u);
  EXPECT_EQ(f.inForce().size(), 1u);
  f.w.Frame(kFrame);
  EXPECT_EQ(f.icons(), f.forecast()) << "the next three weathers, in order";
  // Three equal slots, the next weather leftmost.
  std::vector<float> anchors;
  for (Transform* t : f.row->transform().children())
    if (!t->entity().destroyQueued())
      anchors.push_back(t->entity().GetComponent<RectTransformUI>()->anchorMin.x);
  ASSERT_EQ(anchors.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(anchors[i], (2 * i + 1) / 6.0f, 1e-6f);
  EXPECT_EQ(f.timer->text, "03:30");

  const std::string next = f.forecast();
  f.w.time().timeScale = 0;  // the game is paused: the day clock stops, the forecast does not
  const float clock = f.cycle->timeOfDay;
  RunFor(f.w, 1.0f);
  EXPECT_EQ(f.timer->text, "03:29");
  RunFor(f.w, 208.0f);  // 209 s
  EXPECT_EQ(f.timer->text, "00:01");
  EXPECT_EQ(f.forecast(), next);
  RunFor(f.w, 1.02f);  // 210 s: the next weather
  EXPECT_EQ(f.timer->text, "03:30");
  EXPECT_EQ(f.forecast().substr(0, 2), next.substr(1, 2)) << "the forecast moved on by one";
  EXPECT_EQ(f.inForce(), std::string(1, next[0]));
  EXPECT_EQ(f.cycle->timeOfDay, clock);
  EXPECT_EQ(f.cycle->isRaining, next[0] == 'R') << "the preset was applied";
}

TEST(Forecast, AFogDrawnIntoTheLastSlotMakesTheWeatherInForceLastAMinute) {
  Forecast f(5);
  f.gen->clearChance = 1;  // "Clear" until the limit, then forced "Normal"...
  f.gen->normalChance = f.gen->rainChance = f.gen->fogChance = 0;
  f.w.Frame(kFrame);
  // ... and now only "Fog": the next draw (at the next change) is a fog.
  f.gen->clearChance = 0;
  f.gen->fogChance = 1;
  RunFor(f.w, 210.02f);
  EXPECT_EQ(f.forecast()[2], 'F');
  EXPECT_FLOAT_EQ(f.gen->currentWeatherDuration, 60);
  const std::string after = f.forecast();
  RunFor(f.w, 60.02f);
  EXPECT_EQ(f.forecast().substr(0, 2), after.substr(1, 2)) << "changed after 60 s, not 210";
}

TEST(Forecast, SkippingAppliesTwoEntriesAndCountsDownFromTheSecond) {
  Forecast f(11);
  f.w.Frame(kFrame);
  const std::string abc = f.forecast();
  f.gen->SkipWeather();
  // A was applied and the routines restarted: their change pass applied B at once.
  EXPECT_EQ(f.inForce(), std::string(1, abc[1]));
  EXPECT_EQ(f.forecast()[0], abc[2]) << "C, D, E are left";
  const float bDuration = abc[1] == 'F' ? 60.0f : 210.0f;
  EXPECT_FLOAT_EQ(f.gen->countdownTime, bDuration);
  f.w.Frame(kFrame);
  EXPECT_EQ(f.icons(), f.forecast());
}

TEST(Forecast, DurationsOfNoLengthCountOneSecondInsteadOfSpinning) {
  Forecast f(2);
  f.gen->defaultWeatherDuration = 0;
  f.gen->fogWeatherDuration = -5;
  f.w.Frame(kFrame);
  RunFor(f.w, 3.5f);
  EXPECT_EQ(f.timer->text, "00:01");
  EXPECT_EQ(f.gen->currentWeatherDuration, 1);
}

TEST(Forecast, TheTimerTextIsMinutesAndSeconds) {
  Forecast f;
  const std::pair<float, const char*> cases[] = {
      {210, "03:30"}, {59.5f, "00:59"}, {1, "00:01"}, {3599, "59:59"}, {6000, "100:00"}};
  for (auto [t, text] : cases) {
    f.gen->UpdateTimerUI(t);
    EXPECT_EQ(f.timer->text, text) << t;
  }
}

}  // namespace
}  // namespace kc::test
