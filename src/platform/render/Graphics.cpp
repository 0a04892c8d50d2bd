/*
 * Hands image effect calls to the renderer of src, so src decides which renderer draws into dst.
 */
#include "platform/render/Graphics.h"

#include "platform/render/RenderTexture.h"
#include "platform/render/SceneRenderer.h"

namespace kc {

void Graphics::Blit(RenderTexture& src, RenderTexture& dst, const Material* material) {
  src.renderer().Blit(src, dst, material);
}

void Graphics::PostProcess(const PostProcessSettings& settings, RenderTexture& src, RenderTexture& dst) {
  src.renderer().PostProcess(settings, src, dst);
}

}  // namespace kc
