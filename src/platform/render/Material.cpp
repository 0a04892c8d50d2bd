/*
 * Stores a material's property values as a flat list searched by name and builds materials from
 * JSON. Setters in this file go through Slot, which finds or adds the entry and bumps the version,
 * while getters go through the const Find and fall back to a neutral value. The list is seeded
 * from the shader's declared properties, so the shader must be chosen before the seeding, and
 * changing it rebuilds the list. Loading runs from file text through a depth check and the parser
 * to MaterialFromJson, which applies the entries with the same public setters that other callers
 * use.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "platform/core/JsonLimits.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/render/Texture.h"

namespace kc {

namespace {
// Materials point into the built-in table, never at a loaded copy that may go away.
const Shader* TableEntry(const Shader& s) {
  // The lookup is by name, so the pointer kept may be to a different object than the one passed
  // in, and a shader absent from the table turns into the error shader.
  const Shader* t = Shader::Find(s.name());
  return t ? t : &Shader::ErrorShader();
}
}  // namespace

Material::Material(const Shader& shader) : shader_(TableEntry(shader)), requestedShader_(shader.name()) {
  ApplyDefaults();
}

Material::Material(std::string_view shaderName) : requestedShader_(shaderName) {
  shader_ = Shader::Find(shaderName);
  if (!shader_) {
    shader_ = &Shader::ErrorShader();
    shaderFound_ = false;
  }
  ApplyDefaults();
}

// The Asset base is built fresh rather than copied, and version_ starts again at 1, so version
// numbers can't be compared between a material and its copy. Textures are held by shared pointer,
// so both use the same texture objects.
Material::Material(const Material& other)
    : Asset(),
      shader_(other.shader_),
      shaderFound_(other.shaderFound_),
      requestedShader_(other.requestedShader_),
      name_(other.name_ + " (Instance)"),
      renderQueue_(other.renderQueue_),
      values_(other.values_),
      keywords_(other.keywords_),
      isCopy_(true) {}

void Material::ApplyDefaults() {
  values_.clear();
  for (const ShaderProperty& p : shader_->properties()) {
    Value v;
    v.name = p.name;
    v.type = p.type;
    v.v = p.value;
    // Only the shader's default kind is recorded here; texture itself stays null until one is set.
    v.fallback = p.texture;
    values_.push_back(std::move(v));
  }
  ++version_;
}

// Merges rather than replaces: values that only this material has stay as they are. A name missing
// here is added as undeclared, and an existing entry keeps its own type, fallback and declared
// flag. The render queue is not copied.
void Material::CopyPropertiesFrom(const Material& other) {
  for (const Value& v : other.values_) {
    Value& mine = Slot(v.name, v.type);
    mine.v = v.v;
    mine.st = v.st;
    mine.texture = v.texture;
  }
  keywords_ = other.keywords_;
  ++version_;
}

void Material::SetShader(const Shader& shader) {
  // The old values must be moved out first, because ApplyDefaults clears the list.
  std::vector<Value> old = std::move(values_);
  shader_ = TableEntry(shader);
  // False only when the lookup fell back to the error shader although another kind was asked for;
  // choosing the error shader on purpose counts as found.
  shaderFound_ = shader_->kind() != ShaderKind::Error || shader.kind() == ShaderKind::Error;
  requestedShader_ = shader.name();
  ApplyDefaults();
  // Name and type must both match, so a float is not carried into a colour of the same name. Old
  // values with no match in the new shader, undeclared ones included, are dropped here.
  for (const Value& o : old)
    for (Value& v : values_)
      if (v.name == o.name && v.type == o.type) {
        v.v = o.v;
        v.st = o.st;
        v.texture = o.texture;
      }
}

const Material::Value* Material::Find(std::string_view name) const {
  for (const Value& v : values_)
    if (v.name == name) return &v;
  return nullptr;
}

// The reference points into values_, so use it before the next call that may add an entry, since
// growth can move the vector's storage.
Material::Value& Material::Slot(std::string_view name, PropertyType type) {
  for (Value& v : values_)
    if (v.name == name) {
      // A float set on a colour property (or the reverse) keeps the declared type.
      ++version_;
      return v;
    }
  Value v;
  v.name = std::string(name);
  v.type = type;
  v.declared = false;  // kept and readable, but the shader does not use it
  values_.push_back(std::move(v));
  ++version_;
  return values_.back();
}

// Stricter than Find: a value set from code under a name the shader lacks can be read back, yet
// gives false here.
bool Material::HasProperty(std::string_view name) const {
  const Value* v = Find(name);
  return v && v->declared;
}

void Material::SetColor(std::string_view name, const Color& c) { Slot(name, PropertyType::Color).v = c.ToVec4(); }
Color Material::GetColor(std::string_view name) const {
  const Value* v = Find(name);
  return v && v->type != PropertyType::Texture ? Color::FromVec4(v->v) : Color(0, 0, 0, 0);
}
// Writes x alone. On a property holding (0.2, 0.4, 0.6, 1), setting 0.9 leaves (0.9, 0.4, 0.6, 1).
void Material::SetFloat(std::string_view name, float f) { Slot(name, PropertyType::Float).v.x = f; }
float Material::GetFloat(std::string_view name) const {
  const Value* v = Find(name);
  return v && v->type != PropertyType::Texture ? v->v.x : 0.0f;
}
void Material::SetVector(std::string_view name, const Vec4& x) { Slot(name, PropertyType::Vector).v = x; }
Vec4 Material::GetVector(std::string_view name) const {
  const Value* v = Find(name);
  return v && v->type != PropertyType::Texture ? v->v : Vec4(0);
}
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
  Slot(name, PropertyType::Texture).texture = std::move(t);
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const Value* v = Find(name);
  return v ? v->texture : nullptr;
}
void Material::SetTextureScaleOffset(std::string_view name, const Vec4& st) {
  Slot(name, PropertyType::Texture).st = st;
}
Vec4 Material::GetTextureScaleOffset(std::string_view name) const {
  const Value* v = Find(name);
  return v ? v->st : Vec4(1, 1, 0, 0);
}

void Material::EnableKeyword(std::string_view k) {
  if (!IsKeywordEnabled(k)) keywords_.emplace_back(k);
  // The version goes up even if the keyword was already on, so a new version means a possible
  // change, not a certain one.
  ++version_;
}
void Material::DisableKeyword(std::string_view k) {
  std::erase(keywords_, std::string(k));
  ++version_;
}
bool Material::IsKeywordEnabled(std::string_view k) const {
  return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

Json Material::PropertyToJson(std::string_view name) const {
  const Value* v = Find(name);
  if (!v) throw std::invalid_argument("material " + name_ + " has no property " + std::string(name));
  switch (v->type) {
    case PropertyType::Color:
    case PropertyType::Vector: return Json::array({v->v.x, v->v.y, v->v.z, v->v.w});
    case PropertyType::Float: return v->v.x;
    case PropertyType::Texture: return v->texture ? Json(v->texture->Describe()) : Json(nullptr);
  }
  return nullptr;
}

std::string Material::Describe() const {
  // A copy has values of its own, so it is never described by an asset path.
  if (!path().empty() && !isCopy_) return "@" + path();
  return "runtime material " + name_;
}

namespace {

// Accepts an array of 3 or 4 numbers, or "#" with 6 or 8 hex digits; alpha defaults to 1.
// "#FF8000" gives three pairs, 255, 128 and 0, hence about (1, 0.5, 0, 1). Array numbers are not
// clamped, which lets vectors and tiling use this reader too.
bool ReadColorJson(const Json& j, Vec4& out) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    for (const Json& e : j)
      if (!e.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
      try {
        v[i] = static_cast<unsigned>(std::stoul(s.substr(1 + i * 2, 2), nullptr, 16));
      } catch (...) {
        // stoul throws when a pair doesn't start with a number, as in "#GG0000"; that becomes a
        // plain refusal.
        return false;
      }
    }
    out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
    return true;
  }
  return false;
}

}  // namespace

std::shared_ptr<Material> MaterialFromJson(World& world, const Json& doc, const std::string& where) {
  Log& log = world.log();
  if (!doc.is_object()) throw std::runtime_error(where + ": a material file is a JSON object");
  std::string shaderName = doc.value("shader", std::string("Standard"));
  auto m = std::make_shared<Material>(shaderName);
  if (!m->shaderFound())
    log.Warning(where + ": unknown shader \"" + shaderName + "\", drawn with the error shader");
  // The default name is the file name without folder and last extension: "materials/red.mat" gives
  // "red".
  std::string stem = where;
  if (auto slash = stem.find_last_of('/'); slash != std::string::npos) stem = stem.substr(slash + 1);
  if (auto dot = stem.find_last_of('.'); dot != std::string::npos) stem.resize(dot);
  m->SetName(doc.value("name", stem));
  if (doc.contains("renderQueue") && doc["renderQueue"].is_number_integer()) m->SetRenderQueue(doc["renderQueue"].get<int>());
  if (doc.contains("properties")) {
    const Json& props = doc["properties"];
    if (!props.is_object()) {
      log.Warning(where + ": \"properties\" must be an object");
    } else {
      for (auto it = props.begin(); it != props.end(); ++it) {
        const std::string& key = it.key();
        const Json& val = it.value();
        const ShaderProperty* decl = m->shader().FindProperty(key);
        Vec4 c;
        // The "@" test must come before ReadColorJson, which would refuse such a string and leave
        // the texture unset.
        if (val.is_string() && val.get<std::string>().rfind("@", 0) == 0) {
          std::string texPath = val.get<std::string>().substr(1);
          m->SetTexture(key, world.assets().Load<Texture>(texPath));
        } else if (val.is_null()) {
          // Null clears the texture but still makes an entry, so the name counts as present.
          m->SetTexture(key, nullptr);
        } else if (val.is_number()) {
          m->SetFloat(key, val.get<float>());
        } else if (ReadColorJson(val, c)) {
          // Four numbers look the same for a colour and a vector, so the shader's declaration
          // decides; an undeclared name becomes a colour.
          if (decl && decl->type == PropertyType::Vector) m->SetVector(key, c);
          else m->SetColor(key, Color::FromVec4(c));
        } else {
          log.Warning(where + ": property " + key + " has a value that is not a number, colour or \"@texture\"");
          continue;
        }
        // Properties the file names count as the material's own even if the shader lacks them.
        if (!decl) const_cast<Material::Value*>(m->Find(key))->declared = true;
      }
    }
  }
  if (doc.contains("tiling") && doc["tiling"].is_object()) {
    for (auto it = doc["tiling"].begin(); it != doc["tiling"].end(); ++it) {
      Vec4 st;
      // The size test demands all four numbers, as a three-number array would otherwise pass with
      // an offset of 1 filled in for w.
      if (ReadColorJson(it.value(), st) && it.value().size() == 4) m->SetTextureScaleOffset(it.key(), st);
    }
  }
  if (doc.contains("keywords") && doc["keywords"].is_array())
    for (const Json& k : doc["keywords"])
      if (k.is_string()) m->EnableKeyword(k.get<std::string>());
  return m;
}

std::shared_ptr<Asset> LoadMaterialAsset(World& world, const std::string& path, const std::string& fullPath) {
  std::ifstream f(fullPath, std::ios::binary);
  if (!f) throw std::runtime_error("material " + path + ": cannot read the file");
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Runs on the raw text before parsing, so the parser is not handed input nested beyond the
  // limit.
  if (JsonTooDeepAt(text) != std::string::npos)
    throw std::runtime_error("material " + path + ": nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line turns into an error naming the material.
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) throw std::runtime_error("material " + path + ": not valid JSON");
  return MaterialFromJson(world, doc, path);
}

std::shared_ptr<Asset> MaterialPlaceholderAsset(World&) {
  auto m = std::make_shared<Material>(Shader::ErrorShader());
  m->SetName("missing");
  m->MarkPlaceholder();
  return m;
}

}  // namespace kc
