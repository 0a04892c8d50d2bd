// Loader registrations of the rendering asset types, and the small file formats that have
// no class of their own (cube maps, post-processing presets).
#include "platform/render/Cubemap.h"
#include "platform/core/JsonCodec.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

#include <stdexcept>

#include "platform/core/World.h"

namespace kc {

namespace {

// Reads a colour and checks it before any element is converted, so a bad file fails with a message
// that names the value. Three numbers get alpha 1: [1, 0.5, 0] becomes (1, 0.5, 0, 1). The numbers
// are not clamped, so values above 1 pass through.
Color ReadColor(const Json& j, const char* what) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw std::runtime_error(std::string(what) + " must be [r, g, b] or [r, g, b, a]");
  for (const Json& e : j)
    if (!e.is_number()) throw std::runtime_error(std::string(what) + " must hold numbers");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

// A missing key gives the fallback, but a key that is there with another type throws, and that
// includes an explicit null.
float ReadFloat(const Json& j, const char* key, float fallback) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) throw std::runtime_error(std::string(key) + " must be a number");
  return j[key].get<float>();
}

bool ReadBool(const Json& j, const char* key, bool fallback) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_boolean()) throw std::runtime_error(std::string(key) + " must be true or false");
  return j[key].get<bool>();
}

int ReadCount(const Json& j, const char* key, int fallback, int lo, int hi) {
  if (!j.contains(key)) return fallback;
  const Json& v = j[key];
  // The range is tested as long long, before the value is narrowed to int, so 5000000000 is
  // refused instead of wrapping into range.
  if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
    throw std::runtime_error(std::string(key) + " must be a whole number from " + std::to_string(lo) + " to " +
                             std::to_string(hi));
  return v.get<int>();
}

std::shared_ptr<Asset> CubemapPlaceholder(World&) { return std::make_shared<Cubemap>(); }
std::shared_ptr<Asset> ProfilePlaceholder(World&) { return std::make_shared<PostProcessProfile>(); }
std::shared_ptr<Asset> ShaderPlaceholder(World&) { return std::make_shared<Shader>(Shader::ErrorShader()); }

}  // namespace

// Keys left out of the file keep the colours a new Cubemap starts with. Errors leave as
// exceptions, so a half-read cube map is never returned.
std::shared_ptr<Asset> LoadCubemapAsset(World& world, const std::string& path, const std::string&) {
  Json doc = world.assets().ReadJson(path);
  if (!doc.is_object()) throw std::runtime_error("a cube map file is a JSON object");
  auto c = std::make_shared<Cubemap>();
  if (doc.contains("sky")) c->sky = ReadColor(doc["sky"], "sky");
  if (doc.contains("horizon")) c->horizon = ReadColor(doc["horizon"], "horizon");
  if (doc.contains("ground")) c->ground = ReadColor(doc["ground"], "ground");
  c->intensity = ReadFloat(doc, "intensity", 1);
  return c;
}

// Starts from the default settings and overwrites what the preset names. Several effects can be
// written as a plain value or as an object with an "enabled" switch; a wrong type in a value that
// is read throws.
PostProcessSettings PostProcessSettingsFromJson(const Json& doc) {
  if (!doc.is_object()) throw std::runtime_error("a post-processing preset is a JSON object");
  PostProcessSettings s;
  if (doc.contains("bloom")) {
    const Json& b = doc["bloom"];
    if (!b.is_object()) throw std::runtime_error("bloom must be an object");
    // Having a bloom object is enough to turn bloom on; it takes "enabled": false to keep it off.
    // The other bloom values are read and checked either way.
    s.bloom = ReadBool(b, "enabled", true);
    s.bloomIntensity = ReadFloat(b, "intensity", s.bloomIntensity);
    s.bloomThreshold = ReadFloat(b, "threshold", s.bloomThreshold);
    if (b.contains("tint")) s.bloomTint = ReadColor(b["tint"], "bloom tint");
    s.bloomPasses = ReadCount(b, "passes", s.bloomPasses, 1, 8);
    s.bloomTextureSize = ReadCount(b, "textureSize", s.bloomTextureSize, 0, 4096);
  }
  if (doc.contains("colorTint")) {
    const Json& t = doc["colorTint"];
    if (t.is_object()) {
      // {"enabled": false, ...} keeps the colour in the file but leaves the picture untinted.
      const Color c = t.contains("color") ? ReadColor(t["color"], "colorTint color") : Color::White();
      s.colorTint = ReadBool(t, "enabled", true) ? c : Color::White();
    } else {
      s.colorTint = ReadColor(t, "colorTint");
    }
  }
  if (doc.contains("vignette") && doc["vignette"].is_object()) {
    const Json& v = doc["vignette"];
    // In the object form the strength falls back to 1, not to the default setting, so {"vignette":
    // {}} shows a full vignette. With "enabled": false the strength becomes 0 while begin, expand
    // and colour are still taken over.
    const float strength = ReadFloat(v, "intensity", 1);
    s.vignette = ReadBool(v, "enabled", true) ? strength : 0;
    s.vignetteBegin = ReadFloat(v, "begin", s.vignetteBegin);
    s.vignetteExpand = ReadFloat(v, "expand", s.vignetteExpand);
    if (v.contains("color")) s.vignetteColor = ReadColor(v["color"], "vignette color");
  } else {
    // Also runs when there is no vignette key, in which case the default stays.
    s.vignette = ReadFloat(doc, "vignette", s.vignette);
  }
  s.brightness = ReadFloat(doc, "brightness", s.brightness);
  s.contrast = ReadFloat(doc, "contrast", s.contrast);
  if (doc.contains("brightnessContrast")) {
    const Json& bc = doc["brightnessContrast"];
    if (!bc.is_object()) throw std::runtime_error("brightnessContrast must be an object");
    // The fallbacks are the top-level values read just above, so this block must come after them.
    // For example "contrast": 1.2 beside {"brightness": 0.1} gives brightness 0.1 and contrast
    // 1.2.
    const float b = ReadFloat(bc, "brightness", s.brightness), c = ReadFloat(bc, "contrast", s.contrast);
    const bool on = ReadBool(bc, "enabled", true);
    // Switched off, the block sets the neutral values 0 and 1, which also replace any brightness
    // and contrast given at the top level.
    s.brightness = on ? b : 0;
    s.contrast = on ? c : 1;
  }
  s.saturation = ReadFloat(doc, "saturation", s.saturation);
  if (doc.contains("glitch")) {
    const Json& g = doc["glitch"];
    if (!g.is_object()) throw std::runtime_error("glitch must be an object");
    s.glitch = g.value("enabled", true);
    s.glitchIntensity = ReadFloat(g, "intensity", s.glitchIntensity);
  }
  return s;
}

// A preset without a "name" is called by its path. The settings are parsed first, and that throws
// unless the document is an object.
std::shared_ptr<Asset> LoadPostProcessProfileAsset(World& world, const std::string& path, const std::string&) {
  auto p = std::make_shared<PostProcessProfile>();
  Json doc = world.assets().ReadJson(path);
  p->settings = PostProcessSettingsFromJson(doc);
  p->name = doc.is_object() ? doc.value("name", path) : path;
  return p;
}

// Each line ties an asset type to the function that loads it and the one that makes its
// placeholder. A new asset type needs a line here.
KC_ASSET_LOADER(Texture, LoadTextureAsset, TexturePlaceholderAsset);
KC_ASSET_LOADER(Material, LoadMaterialAsset, MaterialPlaceholderAsset);
KC_ASSET_LOADER(Mesh, LoadMeshAsset, MeshPlaceholderAsset);
KC_ASSET_LOADER(Shader, LoadShaderAsset, ShaderPlaceholder);
KC_ASSET_LOADER(Cubemap, LoadCubemapAsset, CubemapPlaceholder);
KC_ASSET_LOADER(Font, LoadFontAsset, FontPlaceholderAsset);
KC_ASSET_LOADER(PostProcessProfile, LoadPostProcessProfileAsset, ProfilePlaceholder);

}  // namespace kc
