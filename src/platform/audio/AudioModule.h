// The audio module: sound clips, the mixer and sound sources.
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterAudioModule();

}  // namespace kc
