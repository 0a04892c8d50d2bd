/*
 * Advances a day clock and derives the look of the world from it: sun, windows, reflection probes,
 * cloud and fog colours, stars and the dial. Update samples curves and gradients at timeOfDay,
 * while the presets start eased transitions towards their own targets. isRaining links the two: it
 * chooses which gradients are sampled and keeps Update off the light's intensity. Each eased
 * quantity has its own routine handle, so a new transition replaces the running one of its kind
 * and leaves the others alone.
 */
#include "environment/day_night_cycle_NOoptimized.h"

#include <array>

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
// Fractions of a day: with dayLength at 120 seconds, the day switch comes 26.4 seconds after the
// clock's zero and the night switch after 96.
constexpr float kDaySwitch = 0.22f;
constexpr float kNightSwitch = 0.8f;
constexpr float kForcedDay = 0.5f;
constexpr float kForcedNight = 0.85f;
constexpr float kWetGlassAlpha = 0.75f;
}  // namespace

using Self = day_night_cycle_NOoptimized;

void Self::Describe(Schema<Self>& s) {
  s.Field("CircleUI", &Self::CircleUI);
  s.Field("PhaseDay", &Self::PhaseDay);
  s.Field("sun", &Self::sun);
  s.Field("SunshadowInt", &Self::SunshadowInt);
  s.Field("dayLength", &Self::dayLength).Unit("seconds");
  s.Field("timeOfDay", &Self::timeOfDay).Unit("fraction of a day");
  s.Field("lightColor", &Self::lightColor);
  s.Field("lightIntensity", &Self::lightIntensity);
  s.Field("HouseWindows", &Self::HouseWindows);
  s.Field("DayReflection", &Self::DayReflection);
  s.Field("NightReflection", &Self::NightReflection);
  s.Field("starAlphaCurve", &Self::starAlphaCurve);
  s.Field("StarMat", &Self::StarMat);
  s.Field("CloudsColor", &Self::CloudsColor);
  s.Field("NormalClouds", &Self::NormalClouds);
  s.Field("Clouds", &Self::Clouds);
  s.Field("FogColor", &Self::FogColor);
  s.Field("transitionDuration", &Self::transitionDuration).Unit("seconds");
  s.Field("NormalFogValue", &Self::NormalFogValue);
  s.Field("FogDayvalue", &Self::FogDayvalue);
  s.Field("RainyFogValue", &Self::RainyFogValue);
  s.Field("RainyFogColor", &Self::RainyFogColor);
  s.Field("RainCloudsColor", &Self::RainCloudsColor);
  s.Field("RainParticle", &Self::RainParticle);
  s.Field("normalCloudMaxParticles", &Self::normalCloudMaxParticles);
  s.Field("rainyCloudMaxParticles", &Self::rainyCloudMaxParticles);
  s.Field("ClearSkyCloudMaxParticles", &Self::ClearSkyCloudMaxParticles);
  s.Field("normalEmissionRate", &Self::normalEmissionRate).Unit("particles per second");
  s.Field("rainyEmissionRate", &Self::rainyEmissionRate).Unit("particles per second");
  s.Field("ClearSkyEmissionRate", &Self::ClearSkyEmissionRate).Unit("particles per second");
  s.Field("CarGlassDynamic", &Self::CarGlassDynamic);
  s.Field("CarGlassStatic", &Self::CarGlassStatic);
  s.Field("rainBumpStrength", &Self::rainBumpStrength);
  s.Field("normalBumpStrength", &Self::normalBumpStrength);
  s.Field("bumpLerpDuration", &Self::bumpLerpDuration).Unit("seconds");
  s.Field("CarBody", &Self::CarBody);
  s.Field("isRaining", &Self::isRaining);
  s.Field("isCyclePaused", &Self::isCyclePaused);
  s.Field("hasTriggeredDay", &Self::hasTriggeredDay);
  s.Field("hasTriggeredNight", &Self::hasTriggeredNight);
  s.Field("lastAlpha", &Self::lastAlpha);
  s.Field("lastFogColor", &Self::lastFogColor);
  s.Field("lastCloudColor", &Self::lastCloudColor);
  s.Op("NormalDay", &Self::NormalDay);
  s.Op("ClearSkyDay", &Self::ClearSkyDay);
  s.Op("RainyDay", &Self::RainyDay);
  s.Op("FogDay", &Self::FogDay);
  s.Op("ForceDay", &Self::ForceDay);
  s.Op("ForceNight", &Self::ForceNight);
  s.Op("ResumeCycle", &Self::ResumeCycle);
}
KC_COMPONENT(day_night_cycle_NOoptimized);

void Self::Update() {
  // A paused cycle skips everything below, but the presets can still start transitions.
  if (isCyclePaused) return;
  // A zero or negative dayLength freezes the clock without a division by zero; the rest of the
  // update still runs.
  if (dayLength > 0) timeOfDay += time().deltaTime / dayLength;
  // The wrap only rearms the switches. Windows lit at 0.8 stay lit past zero until the clock
  // passes 0.22 again.
  if (timeOfDay > 1) {
    timeOfDay = 0;
    hasTriggeredDay = false;
    hasTriggeredNight = false;
  }
  UpdateSun();
  UpdateSwitches();
  UpdateColors();
  const float intensity = lightIntensity.Evaluate(timeOfDay);
  // During rain the light is left alone here, so the ease to 0 that RainyDay started is not
  // replaced by one towards the curve.
  if (Light* l = SunshadowInt.get(); l && !isRaining && !Approximately(l->intensity, intensity))
    StartSunTransition(intensity);
  // The stars always follow their curve.
  const float alpha = Clamp01(starAlphaCurve.Evaluate(timeOfDay));
  // lastAlpha starts at -1, outside the clamped range 0 to 1, so the first update writes the star
  // material whatever the curve gives.
  if (!Approximately(alpha, lastAlpha)) {
    if (StarMat) dayclock::SetMainAlpha(*StarMat, alpha);
    lastAlpha = alpha;
  }
  if (Image* dial = CircleUI.get()) dayclock::FollowDial(*dial, timeOfDay, time().deltaTime);
  if (Text* phase = PhaseDay.get()) phase->text = GetCurrentPhase();
}

void Self::UpdateSun() {
  if (Light* s = sun.get()) dayclock::PlaceSun(s->transform(), timeOfDay);
  if (Light* l = SunshadowInt.get()) l->color = lightColor.Evaluate(timeOfDay);
}

// The flags let each block run once until the wrap or Force clears them. Comparing with "greater
// than" means a long frame that steps over a threshold still triggers it.
void Self::UpdateSwitches() {
  if (timeOfDay > kDaySwitch && !hasTriggeredDay) {
    hasTriggeredDay = true;
    if (HouseWindows) dayclock::SetEmission(*HouseWindows, false);
    if (ReflectionProbe* p = DayReflection.get()) p->SetEnabled(true);
    if (ReflectionProbe* p = NightReflection.get()) p->SetEnabled(false);
  }
  // Has to follow the day block: at 0.85 with both flags clear, both blocks run and the night
  // settings must be the ones that remain.
  if (timeOfDay > kNightSwitch && !hasTriggeredNight) {
    hasTriggeredNight = true;
    if (HouseWindows) dayclock::SetEmission(*HouseWindows, true);
    if (ReflectionProbe* p = DayReflection.get()) p->SetEnabled(false);
    if (ReflectionProbe* p = NightReflection.get()) p->SetEnabled(true);
  }
}

void Self::UpdateColors() {
  const Color cloud = (isRaining ? RainCloudsColor : CloudsColor).Evaluate(timeOfDay);
  const Color fog = (isRaining ? RainyFogColor : FogColor).Evaluate(timeOfDay);
  // Compared with the last colour this component wrote, not with the material, so a tint set from
  // elsewhere stays until the sampled colour differs from the remembered one.
  if (dayclock::Differ(cloud, lastCloudColor)) {
    if (NormalClouds) NormalClouds->SetColor("_TintColor", cloud);
    lastCloudColor = cloud;
  }
  if (dayclock::Differ(fog, lastFogColor)) {
    world().System<RenderSettings>().fogColor = fog;
    lastFogColor = fog;
  }
}

std::string Self::GetCurrentPhase() const { return dayclock::PhaseName(timeOfDay); }

// ---- presets ----------------------------------------------------------------------------

void Self::SetCloudParticles(int maxParticles, float rate) {
  if (ParticleSystem* p = Clouds.get()) {
    p->maxParticles = maxParticles;
    p->rateOverTime = rate;
  }
}

void Self::NormalDay() {
  StartFogTransition(NormalFogValue);
  // The rain is undone only if it was on; the fog, glass and bump eases restart on every call.
  if (isRaining) {
    isRaining = false;
    StartCloudTransition(CloudsColor);
    StartSunTransition(lightIntensity.Evaluate(timeOfDay));
    if (Entity* r = RainParticle.get()) r->SetActive(false);
    SetCloudParticles(normalCloudMaxParticles, normalEmissionRate);
  }
  TransitionGlass(0);
  TransitionBump(normalBumpStrength);
}

void Self::RainyDay() {
  // The guard keeps a repeated call from restarting the cloud and sun eases. The flag also
  // switches UpdateColors to the rain gradients.
  if (!isRaining) {
    isRaining = true;
    StartCloudTransition(RainCloudsColor);
    StartSunTransition(0);
    if (Entity* r = RainParticle.get()) r->SetActive(true);
    SetCloudParticles(rainyCloudMaxParticles, rainyEmissionRate);
  }
  TransitionGlass(kWetGlassAlpha);
  TransitionBump(rainBumpStrength);
  StartFogTransition(RainyFogValue);
}

void Self::ClearSkyDay() { SetCloudParticles(ClearSkyCloudMaxParticles, ClearSkyEmissionRate); }

void Self::FogDay() {
  // Changes the fog density alone, and starts no ease when the density is already at the target.
  if (!Approximately(world().System<RenderSettings>().fogDensity, FogDayvalue))
    StartFogTransition(FogDayvalue);
}

// Jumps the clock to t and holds it there. The flags are cleared so that UpdateSwitches acts again
// even if this cycle's switches have fired, and the look is applied here because a paused Update
// will not do it.
void Self::Force(float t) {
  hasTriggeredDay = false;
  hasTriggeredNight = false;
  isCyclePaused = true;
  timeOfDay = t;
  UpdateSun();
  UpdateSwitches();
  UpdateColors();
  StartSunTransition(lightIntensity.Evaluate(t));
}

void Self::ForceDay() { Force(kForcedDay); }
void Self::ForceNight() { Force(kForcedNight); }
// The clock goes on from the forced time, not from where it stood before. After ForceDay it
// continues at 0.5, so with a 120-second day the night switch follows about 36 seconds later.
void Self::ResumeCycle() { isCyclePaused = false; }

// ---- transitions --------------------------------------------------------------------------

void Self::Restart(RoutineHandle& handle, Routine r) {
  // Without the stop, two eases of the same quantity would both keep writing it. The new routine's
  // start value was already captured when its argument was built.
  StopRoutine(handle);
  handle = StartRoutine(std::move(r));
}

void Self::StartFogTransition(float targetDensity) {
  // Starting from the live density avoids a jump when an ease is interrupted: rain fog cut off
  // halfway between 0.0008 and 0.03 stands at 0.0154, and the next ease begins there.
  Restart(fogDensity_, SmoothFogTransition(world().System<RenderSettings>().fogDensity, targetDensity));
}
void Self::StartCloudTransition(const Gradient& targetGradient) {
  Restart(cloudTint_, SmoothCloudTransition(targetGradient));
}
void Self::StartSunTransition(float targetIntensity) {
  Restart(sunIntensity_, SmoothSunIntensityTransition(targetIntensity));
}
void Self::TransitionGlass(float targetAlpha) { Restart(glass_, SmoothGlassTransition(targetAlpha)); }
void Self::TransitionBump(float target) { Restart(bump_, SmoothBumpStrength(target)); }

// The transitions are plain functions that hand their steps to ease::Run: what they
// capture is taken when they are called, outside any routine.
Routine Self::SmoothFogTransition(float start, float target) {
  // The steps hold this raw pointer, so the settings must outlive the routine.
  RenderSettings* fog = &world().System<RenderSettings>();
  return ease::Run(
      time(), transitionDuration,
      [fog, start, target](float t) { fog->fogDensity = start + (target - start) * t; },
      [fog, target] { fog->fogDensity = target; });
}

// Ends on the target gradient's colour at the time it ends.
Routine Self::SmoothCloudTransition(Gradient targetGradient) {
  const Color start = lastCloudColor;
  // The parameter is gone once this function returns, so the gradient moves to shared ownership
  // and both callbacks use the same copy.
  auto gradient = std::make_shared<const Gradient>(std::move(targetGradient));
  // Updates lastCloudColor with the material, so UpdateColors and a later transition start from
  // the tint really written.
  auto write = [this](const Color& c) {
    if (NormalClouds) NormalClouds->SetColor("_TintColor", c);
    lastCloudColor = c;
  };
  return ease::Run(
      time(), transitionDuration,
      [this, start, gradient, write](float t) { write(Lerp(start, gradient->Evaluate(timeOfDay), t)); },
      [this, gradient, write] { write(gradient->Evaluate(timeOfDay)); });
}

Routine Self::SmoothSunIntensityTransition(float target) {
  // The callbacks capture the Ref and resolve it at each step, so they skip the write if the light
  // is gone by then.
  Ref<Light> light = SunshadowInt;
  if (!light) return {};
  const float start = light->intensity;
  return ease::Run(
      time(), transitionDuration,
      [light, start, target](float t) {
        if (Light* l = light.get()) l->intensity = start + (target - start) * t;
      },
      [light, target] {
        if (Light* l = light.get()) l->intensity = target;
      });
}

// Both glass materials ease from their own colours to the same red, green and blue with
// the target alpha.
Routine Self::SmoothGlassTransition(float targetAlpha) {
  const std::array<std::shared_ptr<Material>, 2> glass{CarGlassDynamic, CarGlassStatic};
  std::array<Color, 2> start, target;
  for (int i = 0; i < 2; ++i) {
    // A missing material gets a placeholder colour that is never written, because the callbacks
    // test the pointer again.
    start[i] = glass[i] ? glass[i]->color() : Color::Clear();
    target[i] = Color(start[i].r, start[i].g, start[i].b, targetAlpha);
  }
  return ease::Run(
      time(), transitionDuration,
      [glass, start, target](float t) {
        for (int i = 0; i < 2; ++i)
          if (glass[i]) glass[i]->SetMainColor(Lerp(start[i], target[i], t));
      },
      [glass, target] {
        for (int i = 0; i < 2; ++i)
          if (glass[i]) glass[i]->SetMainColor(target[i]);
      });
}

Routine Self::SmoothBumpStrength(float target) {
  Material* first = nullptr;
  // The first material present supplies the start value for all bodies. If the first stands at 0
  // and another at 1, the other also follows the path from 0.
  for (const auto& m : CarBody)
    if (m && !first) first = m.get();
  const float start = first ? first->GetFloat("_BumpStrength") : 0.0f;
  return ease::Run(
      time(), bumpLerpDuration,
      [this, start, target](float t) {
        // CarBody is read afresh at each step, so a material put in the list during the ease joins
        // it.
        for (const auto& m : CarBody)
          if (m) m->SetFloat("_BumpStrength", start + (target - start) * t);
      },
      [this, target] {
        for (const auto& m : CarBody)
          if (m) m->SetFloat("_BumpStrength", target);
      });
}

}  // namespace kc
