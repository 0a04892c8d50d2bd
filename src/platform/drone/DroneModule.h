// The drone module: the camera drone's flight model and its camera.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterDroneModule();

}  // namespace kc
