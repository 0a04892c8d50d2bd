/*
 * Loads by index, so reordering the build list changes which scene a click opens.
 */
#include "shell/level1.h"

#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace kc {

void level1::Describe(Schema<level1>& s) { (void)s; }
KC_COMPONENT(level1);

void level1::OnPointerClick() { world().scenes().LoadScene(1); }

}  // namespace kc
