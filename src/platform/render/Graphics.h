// Drawing calls for image effects: Graphics::Blit(src, dst, material) draws src over the
// whole of dst through the material's shader (the glitch shader, or a plain copy tinted
// by "_Color" when the material is null or of another kind).
#pragma once

namespace kc {

class RenderTexture;
class Material;

class Graphics {
 public:
  static void Blit(RenderTexture& src, RenderTexture& dst, const Material* material = nullptr);
};

}  // namespace kc
