// What the two options screens (GameOptions, SceneSettingsLoader) and the small option
// components share: the keys they read and write, showing one indicator of a set, and
// handing a stored option to the engine or the vehicle package that keeps it.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/core/Component.h"

namespace kc::options {

// Shows the objects exactly when `on`.
void Show(const EntityRef& e, bool on);
void ShowAll(const std::vector<EntityRef>& objects, bool on);
// Shows the indicator at `index` and hides the others.
void ShowOne(std::initializer_list<const EntityRef*> indicators, int index);
// The post-processing effect of every camera object, as the player wants it (the graphics
// quality may hold it off).
void SwitchPostProcessing(World& world, const std::vector<EntityRef>& cameras, bool on);
void SwitchPostProcessing(World& world, const EntityRef& camera, bool on);

// The keepers of the options that the engine and the vehicle package apply (quality
// level, speed units, driving behaviour, touch-control and control types): created now,
// each reads its stored value. The game calls this once its save data is open; the
// options components call it too, so a World without that call still gets them.
void StartKeepers(World& world);

}  // namespace kc::options
