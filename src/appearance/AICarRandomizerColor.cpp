/*
 * Draws a random MaterialTexture entry at start and puts it on CarMaterial; the empty check comes
 * first because the draw, from 0 up to the list size, needs an entry.
 */
#include "appearance/AICarRandomizerColor.h"

#include "platform/core/World.h"

namespace kc {

void AICarRandomizerColor::Describe(Schema<AICarRandomizerColor>& s) {
  s.Field("MaterialTexture", &AICarRandomizerColor::MaterialTexture);
  s.Field("CarMaterial", &AICarRandomizerColor::CarMaterial);
}
KC_COMPONENT(AICarRandomizerColor);

void AICarRandomizerColor::Start() {
  if (!CarMaterial || MaterialTexture.empty()) return;
  const int i = world().random().Range(0, static_cast<int>(MaterialTexture.size()));
  CarMaterial->SetMainTexture(MaterialTexture[static_cast<size_t>(i)]);
}

}  // namespace kc
