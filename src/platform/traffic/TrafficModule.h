// The traffic module: road traffic: non-player cars driven along waypoint paths.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterTrafficModule();

}  // namespace kc
