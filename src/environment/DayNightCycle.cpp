/*
 * Runs a day-night clock and weather presets over shared lights, materials, fog and particles.
 * Update advances timeOfDay and derives the sun, the once-a-day switches, colours, stars and
 * widgets from it; Force pauses that and applies several of the same steps once at a fixed time.
 * The presets start eased transitions, and NormalDay and RainyDay also flip isRaining, which
 * selects the gradients that Update reads. Restart keeps one handle per effect, so a new
 * transition replaces the old one, and the last* fields remember what was written, so later steps
 * can compare with it and continue from it.
 */
#include "environment/DayNightCycle.h"

#include <cmath>

#include "driving/CarSpawner.h"
#include "environment/AmbientAudioManager.h"
#include "environment/DayClock.h"
#include "environment/Ease.h"
#include "platform/core/MathUtil.h"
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
constexpr float kDaySwitch = 0.22f;      // the day switch fires once the clock passes it
constexpr float kNightSwitch = 0.8f;     // and the night switch here
constexpr float kForcedDay = 0.6f;       // ForceDay's clock
constexpr float kForcedNight = 0.85f;    // ForceNight's clock
constexpr float kRainEffectsDelay = 40;  // seconds from the start of rain to wet glass, road and spray
constexpr float kWetGlassAlpha = 0.75f;
constexpr float kWetSecondAlpha = 0.25f;
constexpr float kSearchTimeout = 10;  // seconds of player search (one look a second)
constexpr float kReFindDelay = 5;     // seconds after a car replacement

// The first material of a list that is set, or null.
Material* First(const std::vector<std::shared_ptr<Material>>& list) {
  for (const auto& m : list)
    if (m) return m.get();
  return nullptr;
}
// Entries that are not set are skipped, so a list may have gaps and f gets a reference it need not
// check.
template <class F>
void Each(const std::vector<std::shared_ptr<Material>>& list, F&& f) {
  for (const auto& m : list)
    if (m) f(*m);
}
}  // namespace

void DayNightCycle::Describe(Schema<DayNightCycle>& s) {
  s.Field("circleUI", &DayNightCycle::circleUI);
  s.Field("phaseDay", &DayNightCycle::phaseDay);
  s.Field("sun", &DayNightCycle::sun);
  s.Field("sunShadowInt", &DayNightCycle::sunShadowInt);
  s.Field("dayLength", &DayNightCycle::dayLength).Unit("seconds");
  s.Field("timeOfDay", &DayNightCycle::timeOfDay).Unit("fraction of a day");
  s.Field("lightColor", &DayNightCycle::lightColor);
  s.Field("lightIntensity", &DayNightCycle::lightIntensity);
  s.Field("houseWindows", &DayNightCycle::houseWindows);
  s.Field("dayReflection", &DayNightCycle::dayReflection);
  s.Field("nightReflection", &DayNightCycle::nightReflection);
  s.Field("starAlphaCurve", &DayNightCycle::starAlphaCurve);
  s.Field("starMat", &DayNightCycle::starMat);
  s.Field("cloudsColor", &DayNightCycle::cloudsColor);
  s.Field("normalClouds", &DayNightCycle::normalClouds);
  s.Field("clouds", &DayNightCycle::clouds);
  s.Field("cloudTransitionDuration", &DayNightCycle::cloudTransitionDuration).Unit("seconds");
  s.Field("fogColor", &DayNightCycle::fogColor);
  s.Field("transitionDuration", &DayNightCycle::transitionDuration).Unit("seconds");
  s.Field("normalFogValue", &DayNightCycle::normalFogValue);
  s.Field("fogDayValue", &DayNightCycle::fogDayValue);
  s.Field("rainyFogValue", &DayNightCycle::rainyFogValue);
  s.Field("rainyFogColor", &DayNightCycle::rainyFogColor);
  s.Field("rainCloudsColor", &DayNightCycle::rainCloudsColor);
  s.Field("rainParticle", &DayNightCycle::rainParticle);
  s.Field("dryDelay", &DayNightCycle::dryDelay).Unit("seconds");
  s.Field("Rain", &DayNightCycle::Rain);
  s.Field("Player", &DayNightCycle::Player);
  s.Field("PlayerSpawner", &DayNightCycle::PlayerSpawner);
  s.Field("rainyCloudMaxParticles", &DayNightCycle::rainyCloudMaxParticles);
  s.Field("clearSkyCloudMaxParticles", &DayNightCycle::clearSkyCloudMaxParticles);
  s.Field("rainyEmissionRate", &DayNightCycle::rainyEmissionRate).Unit("particles per second");
  s.Field("clearSkyEmissionRate", &DayNightCycle::clearSkyEmissionRate).Unit("particles per second");
  s.Field("carGlassDynamic", &DayNightCycle::carGlassDynamic);
  s.Field("carGlass", &DayNightCycle::carGlass);
  s.Field("rainBumpStrength", &DayNightCycle::rainBumpStrength);
  s.Field("normalBumpStrength", &DayNightCycle::normalBumpStrength);
  s.Field("bumpLerpDuration", &DayNightCycle::bumpLerpDuration).Unit("seconds");
  s.Field("carBody", &DayNightCycle::carBody);
  s.Field("wetRoadMaterials", &DayNightCycle::wetRoadMaterials);
  s.Field("normalGlossiness", &DayNightCycle::normalGlossiness);
  s.Field("wetGlossiness", &DayNightCycle::wetGlossiness);
  s.Field("glossLerpDuration", &DayNightCycle::glossLerpDuration).Unit("seconds");
  s.Field("isRaining", &DayNightCycle::isRaining);
  s.Field("isCyclePaused", &DayNightCycle::isCyclePaused);
  s.Field("isStarOverride", &DayNightCycle::isStarOverride);
  s.Field("hasTriggeredDay", &DayNightCycle::hasTriggeredDay);
  s.Field("hasTriggeredNight", &DayNightCycle::hasTriggeredNight);
  s.Field("lastAlpha", &DayNightCycle::lastAlpha);
  s.Field("lastFogColor", &DayNightCycle::lastFogColor);
  s.Field("lastCloudColor", &DayNightCycle::lastCloudColor);
  s.Field("ambientAudio", &DayNightCycle::ambientAudio);
  s.Op("ForceDay", &DayNightCycle::ForceDay);
  s.Op("ForceNight", &DayNightCycle::ForceNight);
  s.Op("ResumeCycle", &DayNightCycle::ResumeCycle);
  s.Op("SetStarAlpha", &DayNightCycle::SetStarAlpha);
  s.Op("StartFogTransition", &DayNightCycle::StartFogTransition);
  s.Op("StartSunTransition", &DayNightCycle::StartSunTransition);
  s.Op("NormalDay", &DayNightCycle::NormalDay);
  s.Op("ClearSkyDay", &DayNightCycle::ClearSkyDay);
  s.Op("RainyDay", &DayNightCycle::RainyDay);
  s.Op("FogDay", &DayNightCycle::FogDay);
  s.Op("ReFindWheelSplash", &DayNightCycle::ReFindWheelSplash);
  s.Op("ResetMaterials", &DayNightCycle::ResetMaterials);
  s.Op("SetRoadWetness", &DayNightCycle::SetRoadWetness);
  s.Op("TransitionGlassAlpha", &DayNightCycle::TransitionGlassAlpha);
  s.Op("TransitionSecondAlpha", &DayNightCycle::TransitionSecondAlpha);
  s.Op("TransitionBump", &DayNightCycle::TransitionBump);
}
KC_COMPONENT(DayNightCycle);

void DayNightCycle::Start() {
  // This has to come before SetRoadWetness, whose ramp reads its starting gloss from the first
  // road material at the moment of the call. In the other order the ramp would start from whatever
  // value the material held before.
  ResetMaterials();
  SetRoadWetness(false);
  StartRoutine(FindPlayerAndAssignWetWheels());
  // The search result replaces any value the field held. Without a manager in the scene the sound
  // requests are skipped.
  ambientAudio = world().FindObjectOfType<AmbientAudioManager>();
}

// ---- the clock and the look of the world, every frame --------------------------------------

void DayNightCycle::Update() {
  // A pause stops only the steps below. Transitions that were already started are routines of
  // their own and do not depend on this method.
  if (isCyclePaused) return;
  // The clock moves first, so the steps after it all work from the same new time of day.
  AdvanceClock();
  UpdateSun();
  UpdateSwitches();
  UpdateColors();
  FollowSunIntensity();
  UpdateStars();
  UpdateInterface();
}

// With a dayLength of 600 seconds, a frame of 0.02 seconds adds about 0.000033, so a full day
// takes 600 seconds of game time.
void DayNightCycle::AdvanceClock() {
  if (dayLength > 0) timeOfDay += time().deltaTime / dayLength;  // a day of no length stands still
  if (timeOfDay > 1) {
    timeOfDay = 0;  // the overshoot is dropped
    // Clearing both flags at the wrap lets each switch fire once more in the new day.
    hasTriggeredDay = false;
    hasTriggeredNight = false;
  }
}

// Two light references share the work: sun is rotated, while sunShadowInt takes the colour here
// and the intensity in the transitions. Either may be unset.
void DayNightCycle::UpdateSun() {
  if (Light* s = sun.get()) dayclock::PlaceSun(s->transform(), timeOfDay);
  if (Light* l = sunShadowInt.get()) l->color = lightColor.Evaluate(timeOfDay);
}

void DayNightCycle::UpdateSwitches() {
  if (timeOfDay > kDaySwitch && !hasTriggeredDay) {
    hasTriggeredDay = true;
    if (houseWindows) dayclock::SetEmission(*houseWindows, false);
    if (ReflectionProbe* p = dayReflection.get()) p->SetEnabled(true);
    if (ReflectionProbe* p = nightReflection.get()) p->SetEnabled(false);
    if (AmbientAudioManager* a = ambientAudio.get()) a->PlayBaseAmbient("day");
  }
  if (timeOfDay > kNightSwitch && !hasTriggeredNight) {
    hasTriggeredNight = true;
    if (houseWindows) dayclock::SetEmission(*houseWindows, true);
    if (ReflectionProbe* p = dayReflection.get()) p->SetEnabled(false);
    if (ReflectionProbe* p = nightReflection.get()) p->SetEnabled(true);
    if (AmbientAudioManager* a = ambientAudio.get()) a->PlayBaseAmbient("night");
  }
}

// The cloud tint is written when it changes; the fog colour follows its gradient through
// a transition restarted every frame it differs, so it lags behind by the fraction
// delta / transitionDuration of the way each frame.
void DayNightCycle::UpdateColors() {
  // The gradients are chosen anew on each call, so the colours head for the other set as soon as a
  // preset flips isRaining.
  const Color cloud = (isRaining ? rainCloudsColor : cloudsColor).Evaluate(timeOfDay);
  const Color fog = (isRaining ? rainyFogColor : fogColor).Evaluate(timeOfDay);
  if (dayclock::Differ(cloud, lastCloudColor)) {
    if (normalClouds) normalClouds->SetColor("_TintColor", cloud);
    lastCloudColor = cloud;
  }
  // The start is the colour the previous transition had reached, so restarting continues from
  // there instead of jumping back.
  if (dayclock::Differ(fog, lastFogColor)) Restart(fogColor_, SmoothFogColorTransition(lastFogColor, fog));
}

void DayNightCycle::FollowSunIntensity() {
  const float value = lightIntensity.Evaluate(timeOfDay);
  // In rain the intensity belongs to the transition towards 0 that RainyDay started. Following the
  // curve here would restart the same handle and pull the light back up.
  if (isRaining) return;
  Light* l = sunShadowInt.get();
  if (!l || Approximately(l->intensity, value)) return;
  // While the curve moves this restarts from the light's present intensity, so the light trails
  // the curve rather than matching it.
  Restart(sunIntensity_, SmoothSunIntensityTransition(value));
}

void DayNightCycle::UpdateStars() {
  // A forced star alpha stays in place until ResumeCycle clears the override.
  if (isStarOverride) return;
  // A curve can run past its end values between keys, so the result is clamped before it becomes
  // an alpha.
  const float alpha = Clamp01(starAlphaCurve.Evaluate(timeOfDay));
  if (Approximately(alpha, lastAlpha)) return;
  if (starMat) dayclock::SetMainAlpha(*starMat, alpha);
  lastAlpha = alpha;
}

void DayNightCycle::UpdateInterface() {
  // Because the dial eases towards the time, it runs back from nearly full over several short
  // frames after the midnight wrap instead of snapping to empty.
  if (Image* dial = circleUI.get()) dayclock::FollowDial(*dial, timeOfDay, time().deltaTime);
  if (Text* phase = phaseDay.get()) phase->text = GetCurrentPhase();
}

std::string DayNightCycle::GetCurrentPhase() const { return dayclock::PhaseName(timeOfDay); }

// ---- forcing the clock ------------------------------------------------------------------

void DayNightCycle::Force(float t, float intensity, float starAlpha) {
  // Clearing the flags makes UpdateSwitches decide afresh for the new time. At ForceDay's 0.6 only
  // the day block runs; at ForceNight's 0.85 both run, and the night block, being second, has the
  // last word.
  hasTriggeredDay = false;
  hasTriggeredNight = false;
  isCyclePaused = true;
  isStarOverride = true;
  timeOfDay = t;
  // Update returns early while the cycle is paused, so the steps that depend on the clock are
  // called here by hand, after timeOfDay is set.
  UpdateSun();
  UpdateSwitches();
  // The cloud tint is written at once, but the fog colour only starts its transition here. With
  // Update paused nothing restarts it each frame, so it can run its full length.
  UpdateColors();
  // A ramp still running would overwrite the intensity set on the next line with its next step.
  StopRoutine(sunIntensity_);
  if (Light* l = sunShadowInt.get()) l->intensity = intensity;
  SetStarAlpha(starAlpha);
}

void DayNightCycle::ForceDay() { Force(kForcedDay, 1, 0); }
void DayNightCycle::ForceNight() { Force(kForcedNight, 0, 1); }

// The clock goes on from the forced time. Force has already set the flags that were due, so after
// ForceDay the next switch is the night one past 0.8, and after ForceNight nothing fires until the
// wrap.
void DayNightCycle::ResumeCycle() {
  isCyclePaused = false;
  isStarOverride = false;
  StartSunTransition(lightIntensity.Evaluate(timeOfDay));
}

void DayNightCycle::SetStarAlpha(float alpha) {
  if (starMat) dayclock::SetMainAlpha(*starMat, alpha);
  // Recording the value keeps UpdateStars comparing with what was last asked for. Unless the stars
  // are overridden or the cycle is paused, the next Update returns to the curve.
  lastAlpha = alpha;
}

// ---- eased transitions -----------------------------------------------------------------

void DayNightCycle::Restart(RoutineHandle& handle, Routine r) {
  // The new routine was built before this body runs, so its start value was read from the state
  // the old transition had reached. Stopping the old one keeps two transitions from writing the
  // same value in turns.
  StopRoutine(handle);
  handle = StartRoutine(std::move(r));
}

float DayNightCycle::FogDensity() const { return world().System<RenderSettings>().fogDensity; }

void DayNightCycle::StartFogTransition(float targetDensity) {
  // The density is a global render setting, so the starting point is read from there and not from
  // a field of this class.
  if (Approximately(FogDensity(), targetDensity)) return;
  Restart(fogDensity_, SmoothFogTransition(FogDensity(), targetDensity));
}

void DayNightCycle::StartCloudTransition(const Gradient& targetGradient) {
  Restart(cloudTint_, SmoothCloudTransition(targetGradient));
}

void DayNightCycle::StartSunTransition(float targetIntensity) {
  Restart(sunIntensity_, SmoothSunIntensityTransition(targetIntensity));
}

// The transitions below are plain functions that hand their steps to ease::Run: what
// they capture is taken when they are called, outside any routine.
Routine DayNightCycle::SmoothFogTransition(float start, float target) {
  // The pointer is held for the whole transition, so the render settings must outlive it. Going
  // from 0.01 to 0.03, the density is 0.02 at t = 0.5.
  RenderSettings* fog = &world().System<RenderSettings>();
  return ease::Run(
      time(), transitionDuration,
      [fog, start, target](float t) { fog->fogDensity = start + (target - start) * t; },
      [fog, target] { fog->fogDensity = target; });
}

Routine DayNightCycle::SmoothFogColorTransition(Color startColor, Color targetColor) {
  RenderSettings* fog = &world().System<RenderSettings>();
  return ease::Run(
      time(), transitionDuration,
      [this, fog, startColor, targetColor](float t) {
        fog->fogColor = Lerp(startColor, targetColor, t);
        // UpdateColors compares with this field and passes it on as the next start. If it were not
        // updated at each step, every restart would begin again from an old colour.
        lastFogColor = fog->fogColor;
      },
      [this, fog, targetColor] {
        fog->fogColor = targetColor;
        lastFogColor = targetColor;
      });
}

// Its target moves with the clock: each step blends towards the gradient at the time now.
Routine DayNightCycle::SmoothCloudTransition(Gradient targetGradient) {
  // The start is fixed at the call, while the gradient is moved into the step function, so the
  // transition owns its copy and does not depend on the caller's.
  const Color start = lastCloudColor;
  return ease::Run(time(), transitionDuration, [this, start, target = std::move(targetGradient)](float t) {
    Color c = Lerp(start, target.Evaluate(timeOfDay), t);
    if (normalClouds) normalClouds->SetColor("_TintColor", c);
    lastCloudColor = c;
  });
}

Routine DayNightCycle::SmoothSunIntensityTransition(float target) {
  // The reference is captured rather than the pointer, and each step resolves it again, so a light
  // that is gone by then is skipped. From 1.2 to 0, the intensity at t = 0.25 is 0.9.
  Ref<Light> light = sunShadowInt;
  if (!light) return {};
  const float start = light->intensity;
  return ease::Run(time(), transitionDuration, [light, start, target](float t) {
    if (Light* l = light.get()) l->intensity = start + (target - start) * t;
  });
}

Routine DayNightCycle::SmoothGlassAlphaTransition(float target) {
  // The first material that is set stands for the whole list. The others follow the same ramp, so
  // one that held a different alpha jumps onto it at the first step. With an empty list the start
  // is 0 and the steps write nothing.
  Material* first = First(carGlassDynamic);
  const float start = first ? first->color().a : 0.0f;
  return ease::Run(
      time(), transitionDuration,
      [this, start, target](float t) {
        Each(carGlassDynamic, [&](Material& m) { dayclock::SetMainAlpha(m, start + (target - start) * t); });
      },
      [this, target] { Each(carGlassDynamic, [&](Material& m) { dayclock::SetMainAlpha(m, target); }); });
}

// Works like the glass alpha ramp, but on a shader float and on the other glass list, so the two
// can run at the same time under separate handles.
Routine DayNightCycle::SmoothSecondAlphaTransition(float target) {
  Material* first = First(carGlass);
  const float start = first ? first->GetFloat("_SecondAlpha") : 0.0f;
  return ease::Run(
      time(), transitionDuration,
      [this, start, target](float t) {
        Each(carGlass, [&](Material& m) { m.SetFloat("_SecondAlpha", start + (target - start) * t); });
      },
      [this, target] { Each(carGlass, [&](Material& m) { m.SetFloat("_SecondAlpha", target); }); });
}

// The same scheme again for the car bodies, timed by bumpLerpDuration instead of
// transitionDuration.
Routine DayNightCycle::SmoothBumpStrength(float target) {
  Material* first = First(carBody);
  const float start = first ? first->GetFloat("_BumpStrength") : 0.0f;
  return ease::Run(time(), bumpLerpDuration, [this, start, target](float t) {
    Each(carBody, [&](Material& m) { m.SetFloat("_BumpStrength", start + (target - start) * t); });
  });
}

// Gloss and roadWetness_ move in one transition, so they arrive together. The gloss starts from
// the first material and the wetness from its own field: if drying begins when the wetness has
// reached 0.5, it runs from 0.5 down to 0.
Routine DayNightCycle::SmoothRoadGlossiness(float targetGloss, float targetWetness) {
  Material* first = First(wetRoadMaterials);
  const float start = first ? first->GetFloat("_GlossMapScale") : normalGlossiness;
  const float startWet = roadWetness_;
  return ease::Run(
      time(), glossLerpDuration,
      [this, start, targetGloss, startWet, targetWetness](float t) {
        Each(wetRoadMaterials,
             [&](Material& m) { m.SetFloat("_GlossMapScale", start + (targetGloss - start) * t); });
        roadWetness_ = startWet + (targetWetness - startWet) * t;
      },
      [this, targetGloss, targetWetness] {
        Each(wetRoadMaterials, [&](Material& m) { m.SetFloat("_GlossMapScale", targetGloss); });
        roadWetness_ = targetWetness;
      });
}

// Each step's particle limit is rounded to the nearest whole number, halves to the even one.
Routine DayNightCycle::SmoothCloudParticleSettings(int targetMaxParticles, float targetEmissionRate) {
  Ref<ParticleSystem> system = clouds;
  if (!system) return {};
  // The limit is a whole number, so the ramp is computed in floating point from the original
  // start, and rounding errors do not add up from step to step.
  const float startMax = static_cast<float>(system->maxParticles);
  const float startRate = system->rateOverTime;
  const float targetMax = static_cast<float>(targetMaxParticles);
  return ease::Run(
      time(), cloudTransitionDuration,
      [system, startMax, startRate, targetMax, targetEmissionRate](float t) {
        if (ParticleSystem* p = system.get()) {
          // From 100 to 25, the value at t = 0.5 is 62.5, which becomes 62 under the default
          // rounding mode.
          p->maxParticles = static_cast<int>(std::nearbyint(startMax + (targetMax - startMax) * t));
          p->rateOverTime = startRate + (targetEmissionRate - startRate) * t;
        }
      },
      [system, targetMaxParticles, targetEmissionRate] {
        if (ParticleSystem* p = system.get()) {
          p->maxParticles = targetMaxParticles;
          p->rateOverTime = targetEmissionRate;
        }
      });
}

// The start comes from the material itself, so a call in the middle of an earlier ramp turns it
// round from the alpha reached so far.
void DayNightCycle::TransitionGlassAlpha(float targetAlpha) {
  Restart(glassAlpha_, SmoothGlassAlphaTransition(targetAlpha));
}
void DayNightCycle::TransitionSecondAlpha(float targetAlpha) {
  Restart(secondAlpha_, SmoothSecondAlphaTransition(targetAlpha));
}
void DayNightCycle::TransitionBump(float target) { Restart(bump_, SmoothBumpStrength(target)); }

void DayNightCycle::SetRoadWetness(bool isWet) {
  Restart(roadGloss_, SmoothRoadGlossiness(isWet ? wetGlossiness : normalGlossiness, isWet ? 1.0f : 0.0f));
}

// Writes the dry values at once. It stops no transition, so one that is still running overwrites
// them with its next step; Start calls this before it starts its own.
void DayNightCycle::ResetMaterials() {
  Each(carGlassDynamic, [](Material& m) { dayclock::SetMainAlpha(m, 0); });
  Each(carGlass, [](Material& m) { m.SetFloat("_SecondAlpha", 0); });
  Each(carBody, [this](Material& m) { m.SetFloat("_BumpStrength", normalBumpStrength); });
  Each(wetRoadMaterials, [this](Material& m) { m.SetFloat("_GlossMapScale", normalGlossiness); });
}

// The immediate counterpart of SmoothCloudParticleSettings, used where the clouds should change
// without a ramp.
void DayNightCycle::SetCloudParticleSettings(int maxParticles, float emissionRate) {
  if (ParticleSystem* p = clouds.get()) {
    p->maxParticles = maxParticles;
    p->rateOverTime = emissionRate;
  }
}

// ---- weather presets --------------------------------------------------------------------

void DayNightCycle::NormalDay() {
  StartFogTransition(normalFogValue);
  // Only the step out of rain needs this block. The guard keeps a repeated call from queueing
  // another delayed drying or starting the particle ramp again.
  if (isRaining) {
    isRaining = false;
    StartCloudTransition(cloudsColor);
    StartSunTransition(lightIntensity.Evaluate(timeOfDay));
    if (ParticleSystem* p = rainParticle.get()) p->Stop();
    StartRoutine(SmoothCloudParticleSettings(clearSkyCloudMaxParticles, clearSkyEmissionRate));
    // The road and the wheel spray stay wet for dryDelay seconds more, while the rain sound starts
    // to fade at once.
    StartRoutine(DelayedDryRoad(dryDelay));
    AskAmbientRain(false);
  }
  // Rain that ends within 40 seconds still has its wet effects pending. Without this stop they
  // would wet the glass and the road and start the rain sound after the weather had cleared.
  StopRoutine(rainEffects_);
  TransitionGlassAlpha(0);
  TransitionSecondAlpha(0);
  TransitionBump(normalBumpStrength);
  if (Entity* r = Rain.get()) r->SetActive(false);
  world().log().Info("NORMAL");
}

// Sets the cloud particles at once instead of easing them. isRaining, the fog density and the road
// are left alone; NormalDay is the preset that ends the rain state.
void DayNightCycle::ClearSkyDay() {
  SetCloudParticleSettings(clearSkyCloudMaxParticles, clearSkyEmissionRate);
  StartSunTransition(lightIntensity.Evaluate(timeOfDay));
  StartCloudTransition(cloudsColor);
  TransitionGlassAlpha(0);
  TransitionSecondAlpha(0);
  if (ParticleSystem* p = rainParticle.get()) p->Stop();
}

void DayNightCycle::RainyDay() {
  if (Entity* r = Rain.get()) r->SetActive(true);
  // A repeated call during rain only activates the Rain entity and eases the fog again, so the
  // 40-second wait is not restarted.
  if (!isRaining) {
    isRaining = true;
    StartCloudTransition(rainCloudsColor);
    // With isRaining already set, FollowSunIntensity keeps out of the way and this ramp can reach
    // 0.
    StartSunTransition(0);
    if (ParticleSystem* p = rainParticle.get()) p->Play();
    StartRoutine(SmoothCloudParticleSettings(rainyCloudMaxParticles, rainyEmissionRate));
    // The handle is kept so that NormalDay can cancel the effects while they are still waiting.
    Restart(rainEffects_, DelayedRainEffects(kRainEffectsDelay));
  }
  StartFogTransition(rainyFogValue);
}

void DayNightCycle::FogDay() {
  StartFogTransition(fogDayValue);
  TransitionGlassAlpha(0);
  TransitionSecondAlpha(0);
  if (ParticleSystem* p = rainParticle.get()) p->Stop();
}

Routine DayNightCycle::DelayedRainEffects(float delay) {
  // This is the only suspension point, so the effects below either all start together or, when the
  // routine is stopped during the wait, do not start at all. Their ramps read their start values
  // after the wait.
  co_await WaitSeconds(delay);
  TransitionGlassAlpha(kWetGlassAlpha);
  TransitionSecondAlpha(kWetSecondAlpha);
  TransitionBump(rainBumpStrength);
  SplashOnPlayer(true);
  AskAmbientRain(true);
  SetRoadWetness(true);
}

// Nothing cancels it: a new rain within the delay is dried too (and wetted again when its
// own rain effects come).
Routine DayNightCycle::DelayedDryRoad(float delaySeconds) {
  co_await WaitSeconds(delaySeconds);
  SetRoadWetness(false);
  SplashOnPlayer(false);
}

// ---- the player's car -------------------------------------------------------------------

void DayNightCycle::SplashOnPlayer(bool on) {
  Entity* holder = PlayerSpawner.get();
  // The spawner is looked up on each request and no result is kept. A missing holder or component
  // turns the request into nothing.
  CarSpawner* spawner = holder ? holder->GetComponent<CarSpawner>() : nullptr;
  if (!spawner) return;
  if (on)
    spawner->SplashEffectActive();
  else
    spawner->SplashEffectDeactive();
}

void DayNightCycle::AskAmbientRain(bool enable) {
  if (AmbientAudioManager* a = ambientAudio.get()) a->EnableRain(enable);
}

Routine DayNightCycle::FindPlayerAndAssignWetWheels() {
  float timer = 0;
  // The first look is immediate and the others follow a second apart. With a limit of 10 the timer
  // reads 0 to 9 at the looks, so there are ten of them, and the warning comes after the tenth
  // wait. If Player is already set, the loop is skipped without a message.
  while (!Player && timer < kSearchTimeout) {
    Player = world().FindWithTag("Player");
    if (Player) {
      // Rain effects that came before the car was found may have had no car to act on, so the
      // spray is asked for again here.
      if (isRaining) SplashOnPlayer(true);
      world().log().Info("Refind");
      world().log().Info("WetWheels assigned successfully.");
      co_return;
    }
    world().log().Info("Player not found. Retrying...");
    co_await WaitSeconds(1);
    timer += 1;
  }
  if (!Player) world().log().Warning("Failed to assign WetWheels after timeout.");
}

void DayNightCycle::ReFindWheelSplash() { StartRoutine(ReFindAfterReplacement()); }

Routine DayNightCycle::ReFindAfterReplacement() {
  co_await WaitSeconds(kReFindDelay);
  StartRoutine(FindPlayerAndAssignWetWheels());
  // The search turns the spray on only when it had to find the player itself. With Player still
  // set its loop does not run, so the request is made here as well; it does not wait for the
  // search to finish.
  if (isRaining) SplashOnPlayer(true);
}

}  // namespace kc
