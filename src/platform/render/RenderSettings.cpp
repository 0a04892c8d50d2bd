/*
 * Puts a scene's settings back to the same values as the header's initialisers; change a default
 * in both places, or a replaced scene starts differently from the first.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Cubemap.h"
#include "platform/render/Material.h"

namespace kc {

void RenderSettings::ResetToDefaults() {
  fog = false;
  fogColor = {0.5f, 0.5f, 0.5f, 1};
  fogDensity = 0.01f;
  ambientLight = {0.21f, 0.23f, 0.26f, 1};
  skybox.reset();
  sun = nullptr;
  customReflection.reset();
  reflectionIntensity = 1;
  exposure = 1;
}

}  // namespace kc
