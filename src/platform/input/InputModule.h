// The input module: keys, mouse, touches and axes.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterInputModule();

}  // namespace kc
