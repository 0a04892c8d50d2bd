// The environment's costs, each beside its baseline in the same run:
//  * a frame of a World with the day-night cycle and every target it drives (sun, stars,
//    clouds, windows, probes, fog, the ambience, the clock dial and phase text) against
//    the same World without the cycle, in clear weather and in rain (its transitions
//    running);
//  * the sound mixer mixing the day ambience, the rain layer, a song and twenty car engines
//    (the game's own sounds) against the mixer with nothing playing: one device buffer of
//    1024 stereo frames at 48 kHz.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "environment/AmbientAudioManager.h"
#include "environment/DayNightCycle.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kc {
namespace {

Gradient Ramp(Color a, Color b) {
  Gradient g;
  g.colorKeys = {{0, a}, {0.5f, b}, {1, a}};
  g.alphaKeys = {{0, a.a}, {1, b.a}};
  return g;
}

std::shared_ptr<Material> Mat(const char* shader) { return std::make_shared<Material>(shader); }

// A driving scene's environment without the rest of the scene; `cycle` false leaves the
// same targets without the cycle that drives them.
struct Scene {
  World w;
  DayNightCycle* cycle = nullptr;
  explicit Scene(bool withCycle) {
    auto* sun = w.CreateEntity("Sun")->AddComponent<Light>();
    auto* day = w.CreateEntity("DayProbe")->AddComponent<ReflectionProbe>();
    auto* night = w.CreateEntity("NightProbe")->AddComponent<ReflectionProbe>();
    auto* clouds = w.CreateEntity("Clouds")->AddComponent<ParticleSystem>();
    clouds->maxParticles = 50;
    auto* rain = w.CreateEntity("RainDrops")->AddComponent<ParticleSystem>();
    rain->playOnAwake = false;
    auto* dial = w.CreateEntity("Dial")->AddComponent<Image>();
    auto* phase = w.CreateEntity("Phase")->AddComponent<Text>();
    auto* ambience = w.CreateEntity("Ambience")->AddComponent<AmbientAudioManager>();
    for (auto* field : {&ambience->dayAmbient, &ambience->nightAmbient, &ambience->rainAmbient}) {
      auto* s = w.CreateEntity("Loop")->AddComponent<AudioSource>();
      s->playOnAwake = false;
      s->loop = true;
      s->clip = AudioClip::Silent(2.0f);
      *field = s;
    }
    if (!withCycle) return;
    cycle = w.CreateEntity("DayNight")->AddComponent<DayNightCycle>();
    cycle->sun = sun;
    cycle->sunShadowInt = sun;
    cycle->lightColor = Ramp({0.2f, 0.2f, 0.4f, 1}, {1, 0.95f, 0.85f, 1});
    cycle->lightIntensity = Curve::Linear(0, 0, 0.5f, 1);
    cycle->houseWindows = Mat("Standard");
    cycle->dayReflection = day;
    cycle->nightReflection = night;
    cycle->starAlphaCurve = Curve::Linear(0, 1, 0.5f, 0);
    cycle->starMat = Mat("Kitcar/Stars");
    cycle->cloudsColor = Ramp({0.3f, 0.3f, 0.4f, 0.6f}, {1, 1, 1, 0.6f});
    cycle->rainCloudsColor = Ramp({0.2f, 0.2f, 0.25f, 0.8f}, {0.5f, 0.5f, 0.55f, 0.8f});
    cycle->normalClouds = Mat("Kitcar/Clouds");
    cycle->clouds = clouds;
    cycle->fogColor = Ramp({0.1f, 0.1f, 0.2f, 1}, {0.7f, 0.8f, 0.9f, 1});
    cycle->rainyFogColor = Ramp({0.1f, 0.1f, 0.15f, 1}, {0.4f, 0.4f, 0.45f, 1});
    cycle->rainParticle = rain;
    cycle->circleUI = dial;
    cycle->phaseDay = phase;
    for (int i = 0; i < 8; ++i) {
      cycle->carGlassDynamic.push_back(Mat("Kitcar/Car Glass"));
      cycle->carGlass.push_back(Mat("Kitcar/Car Glass"));
      cycle->carBody.push_back(Mat("Kitcar/Car Paint"));
      cycle->wetRoadMaterials.push_back(Mat("Kitcar/Road"));
    }
    cycle->dayLength = 120;
  }
};

void Frames(benchmark::State& state, bool withCycle, bool raining) {
  Scene s(withCycle);
  s.w.Frame(1.0f / 60);
  if (raining && s.cycle) {
    s.cycle->RainyDay();
    for (int i = 0; i < 60 * 41; ++i) s.w.Frame(1.0f / 60);  // the rain effects are in
  }
  for (auto _ : state) s.w.Frame(1.0f / 60);
  state.SetLabel(withCycle ? (raining ? "cycle, rain" : "cycle, clear") : "no cycle");
}
void BM_FrameWithoutCycle(benchmark::State& state) { Frames(state, false, false); }
void BM_FrameWithCycle(benchmark::State& state) { Frames(state, true, false); }
void BM_FrameWithCycleInRain(benchmark::State& state) { Frames(state, true, true); }
BENCHMARK(BM_FrameWithoutCycle);
BENCHMARK(BM_FrameWithCycle);
BENCHMARK(BM_FrameWithCycleInRain);

// ---- the mixer ------------------------------------------------------------------------------

void Mix(benchmark::State& state, bool playing) {
  World w;  // for the game's sounds
  VoiceMixer mixer(48000);
  if (playing) {
    auto load = [&](const char* path) { return w.assets().Load<AudioClip>(path); };
    mixer.Start(load("sounds/ambience_day_loop.wav"), 0.3f, 1, true, false);
    mixer.Start(load("sounds/rain_loop.wav"), 0.2f, 1, true, false);
    mixer.Start(load("sounds/music/race_1.wav"), 1, 1, false, false);
    auto engine = load("sounds/engine_loop.wav");
    for (int i = 0; i < 20; ++i) mixer.Start(engine, 0.05f, 0.8f + 0.03f * i, true, false);
  }
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(playing ? "ambience, rain, a song, 20 engines" : "nothing playing");
}
void BM_MixerSilent(benchmark::State& state) { Mix(state, false); }
void BM_MixerEnvironment(benchmark::State& state) { Mix(state, true); }
BENCHMARK(BM_MixerSilent);
BENCHMARK(BM_MixerEnvironment);

}  // namespace
}  // namespace kc
