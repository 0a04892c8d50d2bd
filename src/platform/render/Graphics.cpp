#include "platform/render/Graphics.h"

#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"

namespace kc {

void Graphics::Blit(RenderTexture& src, RenderTexture& dst, const Material* material) {
  src.renderer().Blit(src, dst, material);
}

}  // namespace kc
