/*
 * Small helpers that the options components share for showing objects and passing options on.
 * Empty references are skipped, so callers need not check which objects a scene has filled in.
 */
#include "driving/OptionScreens.h"

#include "driving/GraphicsQuality.h"
#include "platform/core/World.h"
#include "platform/render/PostProcessing.h"
#include "platform/vehicle/VehicleSettings.h"

namespace kc::options {

void Show(const EntityRef& e, bool on) {
  if (Entity* x = e.get()) x->SetActive(on);
}

void ShowAll(const std::vector<EntityRef>& objects, bool on) {
  for (const EntityRef& e : objects) Show(e, on);
}

// Counts through the list in order: index 1 of three gives off, on, off. An index outside the list
// hides them all.
void ShowOne(std::initializer_list<const EntityRef*> indicators, int index) {
  int i = 0;
  for (const EntityRef* e : indicators) Show(*e, i++ == index);
}

void SwitchPostProcessing(World& world, const EntityRef& camera, bool on) {
  if (Entity* cam = camera.get())
    for (PostProcessing* p : cam->GetComponents<PostProcessing>())
      world.System<GraphicsQuality>().SwitchEffect(p, on);
}

void SwitchPostProcessing(World& world, const std::vector<EntityRef>& cameras, bool on) {
  for (const EntityRef& c : cameras) SwitchPostProcessing(world, c, on);
}

// Asking the world for a system is what brings it into being, so the results are dropped on
// purpose.
void StartKeepers(World& world) {
  world.System<VehicleSettings>();
  world.System<GraphicsQuality>();
}

}  // namespace kc::options
