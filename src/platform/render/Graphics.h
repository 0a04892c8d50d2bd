// Drawing calls for image effects (Component::OnRenderImage):
//   Graphics::Blit(src, dst, material) draws src over the whole of dst through the
//   material's shader (the glitch shader, or a plain copy tinted by "_Color" when the
//   material is null or of another kind);
//   Graphics::PostProcess(settings, src, dst) runs the built-in post-processing (bloom,
//   tint, vignette, brightness/contrast/saturation, glitch), as PostProcessing does.
#pragma once

namespace kc {

class RenderTexture;
class Material;
struct PostProcessSettings;

class Graphics {
 public:
  static void Blit(RenderTexture& src, RenderTexture& dst, const Material* material = nullptr);
  static void PostProcess(const PostProcessSettings& settings, RenderTexture& src, RenderTexture& dst);
};

}  // namespace kc
