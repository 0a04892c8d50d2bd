// A traffic car's random look: one of its pictures on its material, drawn at every start.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace kc {

class AICarRandomizerColor : public Component {
 public:
  std::vector<std::shared_ptr<Texture>> MaterialTexture;
  std::shared_ptr<Material> CarMaterial;

  static void Describe(Schema<AICarRandomizerColor>& s);
  void Start() override;
};

}  // namespace kc
