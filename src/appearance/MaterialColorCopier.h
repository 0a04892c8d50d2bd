// Gives a part the body's colour: copies one material's main colour to another when it
// starts.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace kc {

class MaterialColorCopier : public Component {
 public:
  std::shared_ptr<Material> sourceMaterial;
  std::shared_ptr<Material> targetMaterial;

  static void Describe(Schema<MaterialColorCopier>& s);
  void Start() override;
};

}  // namespace kc
