/*
 * Holds the built-in shaders in one constant table and answers lookups on it. Find and All hand
 * out pointers into that table, while FindProperty searches the properties of one shader. The
 * asset loader derives a name from the path, lets the file's JSON replace it, and then goes
 * through the same Find as other callers. No GPU work happens here: the entries only describe how
 * a material is to be drawn and what its properties start as.
 */
#include "platform/render/Shader.h"

#include <fstream>
#include <memory>
#include <stdexcept>

#include "platform/core/JsonLimits.h"
#include "platform/core/Json.h"
#include "platform/render/RenderKinds.h"

namespace kc {

namespace {

ShaderProperty Col(const char* n, float r, float g, float b, float a) {
  return {n, PropertyType::Color, {r, g, b, a}, DefaultTexture::None};
}
ShaderProperty Flt(const char* n, float v) { return {n, PropertyType::Float, {v, 0, 0, 0}, DefaultTexture::None}; }
ShaderProperty Tex(const char* n, DefaultTexture t) { return {n, PropertyType::Texture, {0, 0, 0, 0}, t}; }

using P = std::vector<ShaderProperty>;
constexpr int kOpaque = Queue(RenderQueue::Geometry);
constexpr int kTransparent = Queue(RenderQueue::Transparent);
constexpr int kBackground = Queue(RenderQueue::Background);

// Each row gives name, kind, blend mode, queue and properties, in the order of Shader's
// constructor. Keep the names unique: Find stops at the first match, so a second row with the same
// name could be reached only through All().
std::vector<Shader> MakeTable() {
  using K = ShaderKind;
  using B = BlendMode;
  const ShaderProperty white = Col("_Color", 1, 1, 1, 1);
  const ShaderProperty mainTex = Tex("_MainTex", DefaultTexture::White);
  std::vector<Shader> t;
  // This row must stay first, because ErrorShader() returns the front of the table without looking
  // at the name.
  t.emplace_back("Hidden/Error", K::Error, B::Opaque, kOpaque, P{});
  t.emplace_back("Unlit/Color", K::Unlit, B::Opaque, kOpaque, P{white});
  t.emplace_back("Unlit/Texture", K::Unlit, B::Opaque, kOpaque, P{mainTex});
  t.emplace_back("Unlit/Transparent", K::Unlit, B::Alpha, kTransparent, P{white, mainTex});
  t.emplace_back("UI/Default", K::Unlit, B::Alpha, kTransparent, P{white, mainTex});
  t.emplace_back("Standard", K::Lit, B::Opaque, kOpaque,
                 P{white, mainTex, Flt("_Glossiness", 0.5f), Flt("_Metallic", 0),
                   Col("_EmissionColor", 0, 0, 0, 1)});
  t.emplace_back("Kitcar/Car Paint", K::CarPaint, B::Opaque, kOpaque,
                 P{white, mainTex, Flt("_Glossiness", 0.5f), Flt("_Metallic", 0),
                   Col("_EmissionColor", 0, 0, 0, 1), Flt("_BumpStrength", 0), Flt("_Blend", 0),
                   Tex("_DirtTex", DefaultTexture::Dirt), Col("_DirtColor", 0.36f, 0.29f, 0.21f, 1)});
  // Glass does not take the shared white: its _Color starts as black at alpha 0.5.
  t.emplace_back("Kitcar/Car Glass", K::Glass, B::Alpha, kTransparent,
                 P{Col("_Color", 0, 0, 0, 0.5f), mainTex, Tex("_DecalsLayer", DefaultTexture::Clear),
                   Flt("_SecondAlpha", 0), Flt("_Glossiness", 0.9f)});
  t.emplace_back("Kitcar/Road", K::Road, B::Opaque, kOpaque,
                 P{white, mainTex, Flt("_Glossiness", 0.1f), Flt("_Metallic", 0), Flt("_GlossMapScale", 0.2f)});
  t.emplace_back("Kitcar/Glow", K::Glow, B::Opaque, kOpaque,
                 P{white, mainTex, Flt("_Glossiness", 0.6f), Flt("_Metallic", 0.5f),
                   Col("_EmissionColor", 1, 0.25f, 0, 1), Flt("_Blend", 0)});
  // The particle rows carry _TintColor in place of _Color, so FindProperty("_Color") gives null
  // for them.
  t.emplace_back("Particles/Additive", K::Particle, B::Additive, kTransparent,
                 P{Col("_TintColor", 0.5f, 0.5f, 0.5f, 0.5f), Tex("_MainTex", DefaultTexture::Particle)});
  t.emplace_back("Particles/Alpha Blended", K::Particle, B::Alpha, kTransparent,
                 P{Col("_TintColor", 0.5f, 0.5f, 0.5f, 0.5f), Tex("_MainTex", DefaultTexture::Particle)});
  t.emplace_back("Kitcar/Clouds", K::Particle, B::Alpha, kTransparent,
                 P{Col("_TintColor", 0.5f, 0.5f, 0.5f, 0.5f), Tex("_MainTex", DefaultTexture::Particle)});
  t.emplace_back("Kitcar/Smoke", K::Particle, B::Alpha, kTransparent,
                 P{Col("_TintColor", 0.5f, 0.5f, 0.5f, 0.5f), Tex("_MainTex", DefaultTexture::Particle)});
  t.emplace_back("Projector/Light", K::Projector, B::Additive, Queue(RenderQueue::FirstTransparent),
                 P{white, Tex("_ShadowTex", DefaultTexture::Particle), Tex("_FalloffTex", DefaultTexture::White)});
  // One above the queue of the gradient sky below, so where draws go in rising queue order the
  // stars are added over a sky that is already there.
  t.emplace_back("Kitcar/Stars", K::Stars, B::Additive, kBackground + 1, P{white});
  t.emplace_back("Skybox/Gradient", K::Skybox, B::Opaque, kBackground,
                 P{Col("_SkyTint", 0.32f, 0.52f, 0.86f, 1), Col("_HorizonColor", 0.74f, 0.83f, 0.93f, 1),
                   Col("_GroundColor", 0.36f, 0.34f, 0.31f, 1), Flt("_Exposure", 1), Flt("_SunSize", 0.04f)});
  t.emplace_back("Text/3D", K::Text, B::Alpha, kTransparent, P{white, Tex("_MainTex", DefaultTexture::White)});
  t.emplace_back("Lines/Colored", K::Line, B::Alpha, kTransparent, P{white, mainTex});
  t.emplace_back("Custom/Glitchy Footage Shader", K::Glitch, B::Opaque, kOpaque,
                 P{mainTex, Flt("_GlitchInterval", 5), Flt("_GlitchRate", 0.9f), Flt("_ResHorizontal", 640),
                   Flt("_ResVertical", 480), Flt("_WhiteNoiseIntensity", 1), Flt("_WaveNoiseIntensity", 1),
                   Col("_GlitchColor", 1, 1, 1, 1), Flt("_BlockGlitchEnabled", 1), Flt("_ShakeGlitchEnabled", 1),
                   Flt("_ScanlineGlitchEnabled", 1), Flt("_RGBShiftIntensity", 1)});
  return t;
}

// The static local is built on the first call, and C++ lets only one thread run that step. As the
// vector is const it never reallocates later, which keeps the pointers from Find and All valid
// until static objects are destroyed at exit.
const std::vector<Shader>& Table() {
  static const std::vector<Shader> table = MakeTable();
  return table;
}

}  // namespace

Shader::Shader(std::string name, ShaderKind kind, BlendMode blend, int renderQueue,
               std::vector<ShaderProperty> properties)
    : name_(std::move(name)), kind_(kind), blend_(blend), renderQueue_(renderQueue),
      properties_(std::move(properties)) {}

// A linear search for the exact name, case included. The result belongs to the table, so callers
// must not delete it.
const Shader* Shader::Find(std::string_view name) {
  for (const Shader& s : Table())
    if (s.name_ == name) return &s;
  return nullptr;
}

const Shader& Shader::ErrorShader() { return Table().front(); }

std::vector<const Shader*> Shader::All() {
  std::vector<const Shader*> out;
  for (const Shader& s : Table()) out.push_back(&s);
  return out;
}

// The pointer leads into this object's own properties_, so for a copy made by LoadShaderAsset it
// lives only as long as that copy.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const ShaderProperty& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

std::shared_ptr<Asset> LoadShaderAsset(World&, const std::string& path, const std::string& fullPath) {
  // The file names the built-in shader ({"name": "Kitcar/Car Paint"}); without one, the
  // path under shaders/ does.
  std::string name = path;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // "shaders/Kitcar/Road.shader" loses 8 characters here and 7 on the next line, which leaves
  // "Kitcar/Road".
  if (name.rfind("shaders/", 0) == 0) name = name.substr(8);
  // The strict comparison keeps a name that is nothing but the ending, instead of cutting it down
  // to nothing.
  if (name.size() > 7 && name.compare(name.size() - 7, 7, ".shader") == 0) name.resize(name.size() - 7);
  std::ifstream in(fullPath, std::ios::binary);
  const std::string text = in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : "";
  // The depth check comes before the parser, so text nested too deeply is never parsed. The last
  // argument makes bad JSON a discarded value instead of an exception. In both cases, and when the
  // file could not be opened, is_object() is false and the name from the path stands.
  Json doc = JsonTooDeepAt(text) == std::string::npos ? Json::parse(text, nullptr, false) : Json();
  if (doc.is_object() && doc.contains("name") && doc["name"].is_string()) name = doc["name"].get<std::string>();
  const Shader* s = Shader::Find(name);
  // There is no fallback to ErrorShader() at this point, so the caller has to handle the
  // exception.
  if (!s) throw std::runtime_error("no built-in shader named \"" + name + "\"");
  // A copy, so that the cache may set its path; materials look the table entry up by name.
  return std::make_shared<Shader>(*s);
}

}  // namespace kc
