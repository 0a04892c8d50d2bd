// The appearance module: the paint shop and the appearance loaders.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterAppearanceModule();

}  // namespace kc
