/*
 * Copies the main colour of one material to another once, at start; an unset material is logged,
 * while a material without a "_Color" property is passed over silently.
 */
#include "appearance/MaterialColorCopier.h"

#include "platform/core/World.h"

namespace kc {

void MaterialColorCopier::Describe(Schema<MaterialColorCopier>& s) {
  s.Field("sourceMaterial", &MaterialColorCopier::sourceMaterial);
  s.Field("targetMaterial", &MaterialColorCopier::targetMaterial);
}
KC_COMPONENT(MaterialColorCopier);

void MaterialColorCopier::Start() {
  if (!sourceMaterial || !targetMaterial) {
    world().log().Warning("Source or Target material is missing!");
    return;
  }
  if (sourceMaterial->HasProperty("_Color") && targetMaterial->HasProperty("_Color"))
    targetMaterial->SetMainColor(sourceMaterial->color());
}

}  // namespace kc
