/*
 * Carries a scene's look from designer data to the renderer's shared state. Describe exposes the
 * fields under their data names, and Apply copies them into the World's RenderSettings, where they
 * stay until another Apply or a reset. Both must list a new setting, or it is either not loadable
 * or has no effect.
 */
#include "platform/render/SceneRenderSettings.h"

#include "platform/core/World.h"
#include "platform/render/Cubemap.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace kc {

void SceneRenderSettings::Describe(Schema<SceneRenderSettings>& s) {
  s.Field("fog", &SceneRenderSettings::fog);
  s.Field("fogColor", &SceneRenderSettings::fogColor);
  s.Field("fogDensity", &SceneRenderSettings::fogDensity);
  s.Field("ambientLight", &SceneRenderSettings::ambientLight);
  s.Field("skybox", &SceneRenderSettings::skybox);
  s.Field("sun", &SceneRenderSettings::sun);
  s.Field("customReflection", &SceneRenderSettings::customReflection);
  s.Field("reflectionIntensity", &SceneRenderSettings::reflectionIntensity);
  s.Field("exposure", &SceneRenderSettings::exposure);
  // Changing a field after creation does nothing by itself; this operation pushes the new values
  // through.
  s.Op("Apply", &SceneRenderSettings::Apply);
}

void SceneRenderSettings::Apply() {
  RenderSettings& r = world().System<RenderSettings>();
  r.fog = fog;
  r.fogColor = fogColor;
  r.fogDensity = fogDensity;
  r.ambientLight = ambientLight;
  // Unset references are copied too, so a null here clears an earlier sky; with two such
  // components the last one applied wins.
  r.skybox = skybox;
  r.sun = sun;
  r.customReflection = customReflection;
  r.reflectionIntensity = reflectionIntensity;
  r.exposure = exposure;
}

KC_COMPONENT(SceneRenderSettings);

}  // namespace kc
