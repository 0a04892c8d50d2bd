// The render module: materials, textures, meshes, cameras, lights and the window (SDL2 + OpenGL).
#pragma once

namespace kc {

// Registers the module's component types, asset loaders and console commands (and
// those of the modules it uses). Safe to call more than once.
void RegisterRenderModule();

}  // namespace kc
