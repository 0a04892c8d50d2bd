/*
 * Swaps the visible environment and its reflection together, using one index into two parallel
 * lists.
 */
#include "shell/ChangeEnvironment.h"

#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"

namespace kc {

void ChangeEnvironment::Describe(Schema<ChangeEnvironment>& s) {
  s.Field("environment", &ChangeEnvironment::environment);
  s.Field("Reflection", &ChangeEnvironment::Reflection);
  s.Op("ChangeEnvironmentVoid", &ChangeEnvironment::ChangeEnvironmentVoid);
}
KC_COMPONENT(ChangeEnvironment);

void ChangeEnvironment::ChangeEnvironmentVoid(int i) {
  // With 3 environments and 2 reflections, index 2 returns here before anything is hidden.
  if (i < 0 || i >= static_cast<int>(environment.size()) || i >= static_cast<int>(Reflection.size())) return;
  // Hiding comes first, so the chosen object ends up active.
  for (const EntityRef& r : environment)
    if (Entity* e = r.get()) e->SetActive(false);
  if (Entity* e = environment[static_cast<size_t>(i)].get()) e->SetActive(true);
  world().System<RenderSettings>().customReflection = Reflection[static_cast<size_t>(i)];
}

}  // namespace kc
