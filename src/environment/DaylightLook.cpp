/*
 * Turns the height of the sun into sky colours, ambient light and lamp state. Start seeds the
 * overcast value and forces one full write; LateUpdate then runs the same calculation every frame.
 * Apply first derives daylight, dusk and overcast, then mixes the colours from them, veils the sky
 * by the fog held in RenderSettings, and last writes the skybox material and switches the lamps.
 * The last written colours and lamp state are kept so that an unchanged frame leaves the material
 * and the lamps alone.
 */
#include "environment/DaylightLook.h"

#include <algorithm>
#include <cmath>

#include "environment/DayNightCycle.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace kc {

namespace {

float Smooth(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Blends alpha along with the colour and does not clamp t, so callers keep t within 0..1.
Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

// Compared with the last colour written, not last frame's, so a slow drift adds up until it passes
// the threshold and is written.
bool Differs(const Color& a, const Color& b) {
  const float d = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) + std::fabs(a.a - b.a);
  return d > 1e-4f;
}

}  // namespace

void DaylightLook::Describe(Schema<DaylightLook>& s) {
  s.Field("sun", &DaylightLook::sun);
  s.Field("cycle", &DaylightLook::cycle);
  s.Field("skybox", &DaylightLook::skybox);
  s.Field("daySky", &DaylightLook::daySky);
  s.Field("dayHorizon", &DaylightLook::dayHorizon);
  s.Field("nightSky", &DaylightLook::nightSky);
  s.Field("nightHorizon", &DaylightLook::nightHorizon);
  s.Field("duskHorizon", &DaylightLook::duskHorizon);
  s.Field("overcastSky", &DaylightLook::overcastSky);
  s.Field("overcastHorizon", &DaylightLook::overcastHorizon);
  s.Field("dayGround", &DaylightLook::dayGround);
  s.Field("nightGround", &DaylightLook::nightGround);
  s.Field("dayAmbient", &DaylightLook::dayAmbient);
  s.Field("nightAmbient", &DaylightLook::nightAmbient);
  s.Field("overcastAmbient", &DaylightLook::overcastAmbient);
  s.Field("overcastTime", &DaylightLook::overcastTime).Unit("seconds");
  s.Field("lampsOnBelow", &DaylightLook::lampsOnBelow);
  s.Field("nightMaterials", &DaylightLook::nightMaterials);
  s.Field("nightObjects", &DaylightLook::nightObjects);
  s.Field("daylight", &DaylightLook::daylight);
  s.Field("dusk", &DaylightLook::dusk);
  s.Field("overcast", &DaylightLook::overcast);
  s.Field("lampsOn", &DaylightLook::lampsOn);
}
KC_COMPONENT(DaylightLook);

// Overcast starts at its end value, so a scene that starts in rain does not first spend
// overcastTime clouding over.
void DaylightLook::Start() {
  if (DayNightCycle* c = cycle.get()) overcast = c->isRaining ? 1.0f : 0.0f;
  Apply(true);
}

void DaylightLook::LateUpdate() { Apply(false); }

void DaylightLook::Apply(bool force) {
  const Light* light = sun.get();
  // The light shines along its forward: the sun stands as high as that points down.
  const float height = light ? -light->transform().forward().y : 1.0f;
  // With the sun exactly on the horizon t is 0.25 and daylight about 0.16, under the default
  // lampsOnBelow, so the lamps are already lit. Without a light the height is 1, which means full
  // day and no dusk.
  daylight = Smooth(-0.1f, 0.3f, height);
  dusk = 1 - Smooth(0.0f, 0.3f, std::fabs(height));
  const DayNightCycle* c = cycle.get();
  const float wet = c && c->isRaining ? 1.0f : 0.0f;
  if (overcastTime > 0) {
    const float step = time().deltaTime / overcastTime;
    // The min and max stop the last step from overshooting the target, whatever the frame's
    // length.
    overcast = wet > overcast ? std::min(wet, overcast + step) : std::max(wet, overcast - step);
  } else {
    overcast = wet;
  }

  // Overcast veils the day's colours; at night the clouds only darken a little.
  const Color skyDay = Mix(daySky, overcastSky, overcast);
  const Color horizonDay = Mix(dayHorizon, overcastHorizon, overcast);
  Color sky = Mix(nightSky, skyDay, daylight);
  Color horizon = Mix(nightHorizon, horizonDay, daylight);
  // Dusk replaces at most 70% of the horizon colour, and none of it under full overcast.
  horizon = Mix(horizon, duskHorizon, dusk * 0.7f * (1 - overcast));
  const Color ground = Mix(nightGround, dayGround, daylight);
  Color ambient = Mix(nightAmbient, Mix(dayAmbient, overcastAmbient, overcast), daylight);
  ambient.a = 1;

  // Thick fog hides the sky too, not only the land: the sky goes towards the fog's colour.
  RenderSettings& rs = world().System<RenderSettings>();
  // No veil up to a density of 0.006; 0.013 gives 0.85 * 0.5 = 0.425; from 0.02 on it stays at
  // 0.85, so some sky colour remains.
  const float veil = rs.fog ? 0.85f * Smooth(0.006f, 0.02f, rs.fogDensity) : 0.0f;
  sky = Mix(sky, rs.fogColor, veil);
  horizon = Mix(horizon, rs.fogColor, veil);
  // The mixes also blended alpha, the fog colour's included, so it is set back to opaque before
  // the comparison and the write.
  sky.a = horizon.a = 1;
  rs.ambientLight = ambient;
  if (Material* m = skybox.get()) {
    if (force || Differs(sky, lastSky_)) m->SetColor("_SkyTint", lastSky_ = sky);
    if (force || Differs(horizon, lastHorizon_)) m->SetColor("_HorizonColor", lastHorizon_ = horizon);
    if (force || Differs(ground, lastGround_)) m->SetColor("_GroundColor", lastGround_ = ground);
  }
  const bool night = daylight < lampsOnBelow;
  // Lamps are touched only when daylight crosses the threshold, or when forced, so that objects
  // and materials start in the right state.
  if (force || night != lampsOn) SetLamps(night);
}

void DaylightLook::SetLamps(bool on) {
  lampsOn = on;
  for (const auto& m : nightMaterials) {
    if (!m) continue;
    if (on)
      m->EnableKeyword("_EMISSION");
    else
      m->DisableKeyword("_EMISSION");
  }
  for (const EntityRef& r : nightObjects)
    if (Entity* e = r.get()) e->SetActive(on);
}

}  // namespace kc
