// The shaders materials can name: a fixed, built-in table (name, how the renderer draws
// it, and each property with its default). Materials made from an unknown shader name get
// the magenta error shader so the mistake is visible on screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Types.h"

namespace kc {

class World;

// Which GPU program draws a material, and how.
enum class ShaderKind {
  Error,      // magenta, unlit
  Unlit,      // colour * main texture, no lighting
  Lit,        // sun, ambient, shadows, gloss/metal, emission (with the _EMISSION keyword)
  CarPaint,   // Lit plus livery, dirt overlay by _Blend, wet sheen by _BumpStrength
  Glass,      // lit, alpha blended, windscreen decal and rain layer
  Road,       // Lit with extra gloss by _GlossMapScale (wet road)
  Glow,       // Lit plus _EmissionColor scaled by _Blend (brake discs)
  Particle,   // billboards: _TintColor * texture * vertex colour
  Projector,  // _ShadowTex cookie and _FalloffTex, added onto what it hits
  Stars,      // procedural star field; _Color alpha is the visibility
  Skybox,     // gradient sky drawn behind everything
  Text,       // 3D text: font atlas coverage * colour
  Line,       // line renderer ribbons
  Glitch,     // the glitch image effect (a camera's OnRenderImage material)
};

enum class BlendMode { Opaque, Alpha, Additive };

enum class PropertyType { Color, Float, Texture, Vector };

// Default textures a texture property starts with.
enum class DefaultTexture { None, White, Black, Clear, Grey, Particle, Dirt };

struct ShaderProperty {
  std::string name;
  PropertyType type = PropertyType::Float;
  Vec4 value{0, 0, 0, 0};  // colour (r, g, b, a), float (x) or vector
  DefaultTexture texture = DefaultTexture::None;
};

class Shader : public Asset {
 public:
  Shader(std::string name, ShaderKind kind, BlendMode blend, int renderQueue,
         std::vector<ShaderProperty> properties);

  // A built-in shader by name ("Standard", "Kitcar/Car Paint"...); null when unknown.
  static const Shader* Find(std::string_view name);
  static const Shader& ErrorShader();
  static std::vector<const Shader*> All();

  const std::string& name() const { return name_; }
  ShaderKind kind() const { return kind_; }
  BlendMode blend() const { return blend_; }
  int renderQueue() const { return renderQueue_; }  // see RenderQueue (RenderKinds.h)
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  const ShaderProperty* FindProperty(std::string_view name) const;
  std::string Describe() const override { return name_; }

 private:
  std::string name_;
  ShaderKind kind_;
  BlendMode blend_;
  int renderQueue_;
  std::vector<ShaderProperty> properties_;
};

// Asset loading of "shaders/<name>" paths (an optional ".shader" ending): the built-in
// shader of that name. Throws when there is none.
std::shared_ptr<Asset> LoadShaderAsset(World& world, const std::string& path, const std::string& fullPath);

}  // namespace kc
