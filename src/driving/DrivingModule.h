// The driving module: the free-roam drive: spawner, service points, zone grid, the car's condition, HUD and map.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterDrivingModule();

}  // namespace kc
