// Small worlds for the environment components: a manual clock of 0.02 s frames, shared
// materials made in code, and a day-night cycle wired to lights, probes, materials,
// particles and the ambience the way a driving scene wires it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "environment/AmbientAudioManager.h"
#include "environment/DayNightCycle.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderSettings.h"

namespace kc::test {

// The tests' expected numbers are built on this step: a music fade of 3 volume units a second, for
// instance, loses 3 * 0.02 = 0.06 a frame. Another value shifts those numbers.
constexpr float kFrame = 0.02f;

// Adding 0.5 before the cast rounds to the nearest whole frame, so a quotient that lands just
// under an integer in float arithmetic does not lose a frame. 0.3 s gives 15 frames and 2.02 s
// gives 101; a time under half a frame runs none.
inline void RunFor(World& w, float seconds, float frame = kFrame) {
  const int n = static_cast<int>(seconds / frame + 0.5f);
  for (int i = 0; i < n; ++i) w.Frame(frame);
}

// Equal keys at both ends give the same colour at every time, so a test can expect c itself. Alpha
// has its own keys, which is why c.a is repeated there.
inline Gradient Flat(const Color& c) {
  Gradient g;
  g.colorKeys = {{0, c}, {1, c}};
  g.alphaKeys = {{0, c.a}, {1, c.a}};
  return g;
}

// Each call makes a new material, so a value or keyword set on one never shows on another, even
// with the same shader.
inline std::shared_ptr<Material> Mat(const char* shader, const char* name) {
  auto m = std::make_shared<Material>(shader);
  m->SetName(name);
  return m;
}

// A looping clip of a quiet tone, long enough for any fade.
inline std::shared_ptr<AudioClip> Loop(float seconds = 4) {
  // At the default 4 s this holds 32000 samples. Whether it repeats is set on the source, not
  // here.
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = 8000;
  c->samples.assign(static_cast<size_t>(seconds * 8000), 1000);
  return c;
}

// The world owns the returned source, so the pointer is good only as long as w lives. With
// playOnAwake off, it stays silent until a test or the ambience plays it.
inline AudioSource* Source(World& w, const char* name, std::shared_ptr<AudioClip> clip, bool loop = true) {
  auto* s = w.CreateEntity(name)->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->loop = loop;
  s->clip = std::move(clip);
  return s;
}

// A driving scene's environment: the cycle with every target it drives.
struct Sky {
  World w;
  DayNightCycle* cycle;
  Light* sun;
  ReflectionProbe* dayProbe;
  ReflectionProbe* nightProbe;
  AmbientAudioManager* ambience;
  AudioSource *day, *night, *rain;
  ParticleSystem* clouds;
  ParticleSystem* rainDrops;
  Entity* rainObject;
  // The fixture keeps its own handles to the materials, so a test can read back what the cycle
  // wrote into them.
  std::shared_ptr<Material> windows = Mat("Standard", "Windows");
  std::shared_ptr<Material> stars = Mat("Kitcar/Stars", "Stars");
  std::shared_ptr<Material> cloudMat = Mat("Kitcar/Clouds", "Clouds");
  std::shared_ptr<Material> glass = Mat("Kitcar/Car Glass", "GlassDrops");
  std::shared_ptr<Material> glassSecond = Mat("Kitcar/Car Glass", "Glass");
  std::shared_ptr<Material> body = Mat("Kitcar/Car Paint", "Body");
  std::shared_ptr<Material> road = Mat("Kitcar/Road", "Road");

  // No frame is run in here, so a test can still change any field before its first w.Frame.
  explicit Sky(float timeOfDay = 0.3f) {
    Entity* e = w.CreateEntity("DayNight");
    cycle = e->AddComponent<DayNightCycle>();
    cycle->timeOfDay = timeOfDay;
    sun = w.CreateEntity("Sun")->AddComponent<Light>();
    cycle->sun = sun;
    cycle->sunShadowInt = sun;
    cycle->lightColor = Flat({1, 0.9f, 0.8f, 1});
    cycle->lightIntensity = Curve::Linear(0, 0, 1, 1);  // intensity = time of day
    cycle->houseWindows = windows;
    dayProbe = w.CreateEntity("DayProbe")->AddComponent<ReflectionProbe>();
    nightProbe = w.CreateEntity("NightProbe")->AddComponent<ReflectionProbe>();
    cycle->dayReflection = dayProbe;
    cycle->nightReflection = nightProbe;
    // Runs opposite to the light: at time 0.3 the curve gives 0.7 while the intensity is 0.3.
    cycle->starAlphaCurve = Curve::Linear(0, 1, 1, 0);
    cycle->starMat = stars;
    // The dry and rainy gradients differ in every colour channel, so a reading shows which of the
    // two is in use.
    cycle->cloudsColor = Flat({0.9f, 0.9f, 0.9f, 0.5f});
    cycle->rainCloudsColor = Flat({0.3f, 0.3f, 0.35f, 0.8f});
    cycle->fogColor = Flat({0.6f, 0.7f, 0.8f, 1});
    cycle->rainyFogColor = Flat({0.4f, 0.4f, 0.45f, 1});
    cycle->normalClouds = cloudMat;
    clouds = w.CreateEntity("Clouds")->AddComponent<ParticleSystem>();
    clouds->maxParticles = 50;
    clouds->rateOverTime = 10;
    cycle->clouds = clouds;
    rainDrops = w.CreateEntity("RainParticles")->AddComponent<ParticleSystem>();
    rainDrops->playOnAwake = false;
    cycle->rainParticle = rainDrops;
    rainObject = w.CreateEntity("Rain");
    rainObject->SetActive(false);
    cycle->Rain = rainObject;
    // The lists hold a null slot on purpose, after the real material here and before it in
    // wetRoadMaterials, so loops over them meet an unset entry in either place.
    cycle->carGlassDynamic = {glass, nullptr};
    cycle->carGlass = {glassSecond};
    cycle->carBody = {body};
    cycle->wetRoadMaterials = {nullptr, road};
    ambience = w.CreateEntity("Ambience")->AddComponent<AmbientAudioManager>();
    day = Source(w, "Day", Loop());
    night = Source(w, "Night", Loop());
    rain = Source(w, "RainSound", Loop());
    ambience->dayAmbient = day;
    ambience->nightAmbient = night;
    ambience->rainAmbient = rain;
    w.System<RenderSettings>().fogDensity = 0.0008f;
  }
  RenderSettings& fog() { return w.System<RenderSettings>(); }
  float gloss() const { return road->GetFloat("_GlossMapScale"); }
};

}  // namespace kc::test
