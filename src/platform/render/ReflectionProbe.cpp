/*
 * Writes the winning probe's reflection colours and strength into the frame's environment. Probes
 * submit one after another and compare themselves with the importance stored there, which starts
 * at the lowest int, so the first always gets in.
 */
#include "platform/render/ReflectionProbe.h"

#include "platform/render/Cubemap.h"

namespace kc {

void ReflectionProbe::Describe(Schema<ReflectionProbe>& s) {
  s.Field("cubemap", &ReflectionProbe::cubemap);
  s.Field("skyColor", &ReflectionProbe::skyColor);
  s.Field("horizonColor", &ReflectionProbe::horizonColor);
  s.Field("groundColor", &ReflectionProbe::groundColor);
  s.Field("intensity", &ReflectionProbe::intensity);
  s.Field("importance", &ReflectionProbe::importance);
}

void ReflectionProbe::Submit(RenderFrame& frame, const SubmitContext&) {
  EnvironmentSettings& env = frame.environment;
  // The later of equally important probes wins.
  if (importance < env.reflectionImportance) return;
  const Cubemap* cm = cubemap.get();
  env.reflectionSky = cm ? cm->sky : skyColor;
  env.reflectionHorizon = cm ? cm->horizon : horizonColor;
  env.reflectionGround = cm ? cm->ground : groundColor;
  // The two strengths multiply: a probe at 0.5 with a cube map at 2 gives 1.
  env.reflectionIntensity = intensity * (cm ? cm->intensity : 1.0f);
  env.reflectionImportance = importance;
}

KC_COMPONENT(ReflectionProbe);

}  // namespace kc
