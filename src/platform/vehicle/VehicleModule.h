// The vehicle module: the drivable car (Bullet raycast vehicle) and its camera.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterVehicleModule();

}  // namespace kc
