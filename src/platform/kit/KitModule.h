// The kit module: the garage kit's screens and custom livery files.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterKitModule();

}  // namespace kc
