// The current scene's render settings: fog (exponential squared), ambient light, sky,
// sun and custom reflection. Reset to the defaults when a scene is replaced; a scene sets
// its own through a SceneRenderSettings component. The console reads them with
// `render get fogDensity|fogColor|fog|ambientLight|timeScale`.
#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/World.h"

namespace kc {

class Material;
class Cubemap;
class Light;

class RenderSettings : public WorldSystem {
 public:
  SystemPlace place() const override { return SystemPlace::SceneSettings; }
  explicit RenderSettings(World&) {}

  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;  // per metre, exponential squared
  Color ambientLight{0.21f, 0.23f, 0.26f, 1};
  std::shared_ptr<Material> skybox;  // a "Skybox/Gradient" material; null: the default sky
  Ref<Light> sun;                    // null: the brightest directional light
  std::shared_ptr<Cubemap> customReflection;
  float reflectionIntensity = 1;
  float exposure = 1;  // the scene's exposure of its lit picture, times the quality's
  // The sun's shadow map: texels a side and metres ahead of the camera. Engine-wide (the
  // graphics quality sets them), so a new scene keeps them.
  int shadowMapSize = 1024;
  float shadowDistance = 40;

  void ResetToDefaults();
  void OnSceneWillChange() override { ResetToDefaults(); }
};

}  // namespace kc
