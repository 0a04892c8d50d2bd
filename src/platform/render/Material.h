// A material: a shader by name and values for its colour, float and texture properties,
// plus keywords ("_EMISSION"). Materials are shared: a change through the shared object is
// seen by every renderer that uses it. A renderer makes its own copies on request (see
// Renderer::material()).
//
// File form (assets/materials/NAME.mat, JSON):
//   {"shader": "Kitcar/Car Paint",
//    "properties": {"_Color": [1, 0, 0, 1], "_Glossiness": 0.8, "_MainTex": "@textures/livery0.png"},
//    "keywords": ["_EMISSION"], "renderQueue": 2000}
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/JsonFwd.h"
#include "platform/core/Types.h"
#include "platform/render/Shader.h"

namespace kc {

class World;
class Texture;

class Material : public Asset {
 public:
  // A material of that shader with its defaults.
  explicit Material(const Shader& shader);
  // By shader name; an unknown name gives the error shader (check shaderFound()).
  explicit Material(std::string_view shaderName);
  // A copy with the same shader, values and keywords, named "<name> (Instance)".
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
  // Copies every value and keyword of other (the shader stays).
  void CopyPropertiesFrom(const Material& other);

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const Shader& shader() const { return *shader_; }
  // Changes the shader; values of properties both shaders have are kept.
  void SetShader(const Shader& shader);
  // False when the material asked for a shader the game does not have.
  bool shaderFound() const { return shaderFound_; }
  const std::string& requestedShader() const { return requestedShader_; }

  int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
  void SetRenderQueue(int q) { renderQueue_ = q; ++version_; }

  // The shader declares the property (or the material file gave it a value).
  bool HasProperty(std::string_view name) const;

  void SetColor(std::string_view name, const Color& c);
  Color GetColor(std::string_view name) const;  // black when missing
  void SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name) const;  // 0 when missing
  void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetVector(std::string_view name, const Vec4& v);
  Vec4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;  // null when missing or unset
  // Tiling (xy) and offset (zw) of a texture property.
  void SetTextureScaleOffset(std::string_view name, const Vec4& st);
  Vec4 GetTextureScaleOffset(std::string_view name) const;

  // "_Color" and "_MainTex", the main colour and picture.
  Color color() const { return GetColor("_Color"); }
  void SetMainColor(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  void EnableKeyword(std::string_view k);
  void DisableKeyword(std::string_view k);
  bool IsKeywordEnabled(std::string_view k) const;
  const std::vector<std::string>& keywords() const { return keywords_; }

  // Bumped on every change.
  uint64_t version() const { return version_; }

  struct Value {
    std::string name;
    PropertyType type = PropertyType::Float;
    Vec4 v{0, 0, 0, 0};
    Vec4 st{1, 1, 0, 0};
    std::shared_ptr<Texture> texture;
    DefaultTexture fallback = DefaultTexture::None;  // drawn when texture is unset
    bool declared = true;
  };
  const std::vector<Value>& values() const { return values_; }
  const Value* Find(std::string_view name) const;

  // The console form of one property: [r, g, b, a], a number, a texture's description or
  // null. Throws std::invalid_argument when the material has no such property.
  Json PropertyToJson(std::string_view name) const;

  std::string Describe() const override;

 private:
  Value& Slot(std::string_view name, PropertyType type);
  void ApplyDefaults();

  const Shader* shader_;
  bool shaderFound_ = true;
  std::string requestedShader_;
  std::string name_;
  int renderQueue_ = -1;
  std::vector<Value> values_;
  std::vector<std::string> keywords_;
  uint64_t version_ = 1;
  bool isCopy_ = false;
};

// Builds a material from its JSON description; textures are loaded through the world's
// assets. Problems (unknown shader, bad values) go to the log and leave defaults.
std::shared_ptr<Material> MaterialFromJson(World& world, const Json& doc, const std::string& where);

std::shared_ptr<Asset> LoadMaterialAsset(World& world, const std::string& path, const std::string& fullPath);
std::shared_ptr<Asset> MaterialPlaceholderAsset(World& world);

}  // namespace kc
