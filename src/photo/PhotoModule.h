// The photo module: photo mode, its cameras and filters, saving pictures.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterPhotoModule();

}  // namespace kc
