// Pictures of the interface are the renderer's textures: one picture file is loaded once,
// whether a material or an Image shows it.
#pragma once

#include "platform/render/Texture.h"

namespace kc {
using UiTexture = Texture;
}
