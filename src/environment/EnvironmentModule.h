// The environment module: day and night, weather and its forecast, ambience and music,
// water.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterEnvironmentModule();

}  // namespace kc
