// The device module: what the phone or desktop itself offers the game (opening a web
// address in the browser; later, announcing saved pictures to the gallery).
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterDeviceModule();

}  // namespace kc
