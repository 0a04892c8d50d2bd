// A scene's render settings as designer data: when it is created it writes them into the
// World's RenderSettings (fog, ambient, sky, sun, reflection, exposure).
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kc {

class Material;
class Cubemap;
class Light;

class SceneRenderSettings : public Component {
 public:
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  Color ambientLight{0.21f, 0.23f, 0.26f, 1};
  std::shared_ptr<Material> skybox;
  Ref<Light> sun;
  std::shared_ptr<Cubemap> customReflection;
  float reflectionIntensity = 1;
  float exposure = 1;

  static void Describe(Schema<SceneRenderSettings>& s);
  void OnCreate() override { Apply(); }
  void Apply();
};

}  // namespace kc
