// A non-player car's neon: a new projector material of a random colour, drawn at every
// start.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Projector.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace kc {

class RandomNeonColor : public Component {
 public:
  Ref<Projector> projector;
  std::shared_ptr<Shader> shader;  // unset: the built-in "Projector/Light"
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Material> NeonMat;
  Color color = Color::White();

  static void Describe(Schema<RandomNeonColor>& s);
  void Start() override;
};

}  // namespace kc
