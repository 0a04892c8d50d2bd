// The core module: objects, scenes, assets, routines, the console.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterCoreModule();

}  // namespace kc
