// Console commands of the rendering module:
//   material get NAME|PATH[SLOT] PROPERTY   a shared material by name or asset path (with or
//                                           without the "@" that `get` prints), or a
//                                           renderer's slot ("/Car/Body[1]"; no [SLOT]: 0)
//   render get fog|fogDensity|fogColor|ambientLight|exposure|timeScale|shadowMapSize|shadowDistance|...
//   render set fog|fogDensity|fogColor|ambientLight|exposure VALUE
//   render quality [LEVEL]                  the quality level (0 ultra low .. 3 high)
//   render picture [NAME [VALUE]]           the picture's settings, or one of them
//   render stats                            the last frame: rate, work, 3D size, draws...
//   screenshot FILE                         the next frame as a PNG
//   text PATH                               the text of a 3D text there
#include <algorithm>
#include <cctype>
#include <functional>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace kc {

namespace {

Json ColorJson(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

// The file name without directory and last extension: "materials/x.mat" gives "x" and "a.b.mat"
// gives "a.b". The directory is cut first, so that a dot in a folder name is not taken for the
// extension.
std::string Stem(const std::string& path) {
  std::string s = path;
  if (auto slash = s.find_last_of('/'); slash != std::string::npos) s = s.substr(slash + 1);
  if (auto dot = s.find_last_of('.'); dot != std::string::npos) s.resize(dot);
  return s;
}

// A renderer's material at "/path[slot]" or "/path".
Material* RendererMaterial(Console& console, const std::string& where) {
  // Splits off an optional slot, then looks for a Renderer on the entity and after that for a
  // Projector. Whatever cannot be resolved ends in a ConsoleError, so the result is never null.
  World& w = console.world();
  std::string path = where;
  int slot = 0;
  if (!path.empty() && path.back() == ']') {
    size_t open = path.find_last_of('[');
    // For "/Car/Body[1]" the bracket opens at 9 and the size is 12, so one character is taken from
    // position 10: "1".
    std::string digits = open == std::string::npos ? "" : path.substr(open + 1, path.size() - open - 2);
    if (!digits.empty() &&
        std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
      // The bracket counts as a slot only when the path before it names an entity with a renderer.
      // Otherwise the whole text stays the path, so an entity whose own name ends in "[1]" can
      // still be reached.
      Entity* e = w.FindByPath(path.substr(0, open));
      if (e && e->GetComponent<Renderer>()) {
        path = path.substr(0, open);
        slot = std::stoi(digits);
      }
    }
  }
  Entity& e = console.EntityAt(path);
  if (auto* r = e.GetComponent<Renderer>()) {
    // The slot cannot be negative, since it was made from digits, so the upper bound is the one to
    // check before the slot is read.
    if (slot >= r->materialCount())
      throw ConsoleError(path + " has no material slot " + std::to_string(slot));
    Material* m = r->sharedMaterial(slot);
    if (!m) throw ConsoleError(path + ": material slot " + std::to_string(slot) + " is empty");
    return m;
  }
  // A projector has a single material and no slots, so a "[0]" after its path is not cut off above
  // and remains part of the path.
  if (auto* p = e.GetComponent<Projector>()) {
    if (!p->material) throw ConsoleError(path + ": the projector has no material");
    return p->material.get();
  }
  throw ConsoleError(path + " has no renderer");
}

// Finds a material from what the user wrote: text with a slash is a file path, anything else a
// name. Names are compared without extension, so "x" finds materials/x.mat while "x.mat" matches
// only a live material whose own name is exactly that.
Material* SharedMaterial(Console& console, const std::string& written) {
  World& w = console.world();
  AssetCache& assets = w.assets();
  // "@materials/x.mat", as `get` prints an asset, names the same file as "materials/x.mat".
  const std::string name = !written.empty() && written.front() == '@' ? written.substr(1) : written;
  // The existence check comes before the load so that a mistyped path is reported as an error
  // here.
  if (name.find('/') != std::string::npos) {
    if (!assets.Exists(name)) throw ConsoleError("no material file " + name);
    return assets.Load<Material>(name).get();
  }
  // A material used by a live renderer (also made at run time), then a file of that name.
  for (Renderer* r : w.System<RenderRegistry>().renderers())
    for (const auto& m : r->sharedMaterials())
      if (m && (m->name() == name || Stem(m->path()) == name)) return m.get();
  // Files come last, so a live material is preferred to the file of the same name, and nothing is
  // loaded when a live one matches.
  for (const std::string& p : assets.List("materials", ".mat"))
    if (Stem(p) == name) return assets.Load<Material>(p).get();
  throw ConsoleError("no material named " + name);
}

// The words count from the command itself, so a[0] is "material" and a full command has four. A
// leading slash in the third word selects a renderer or projector in the scene; anything else goes
// to the lookup by name or file.
std::optional<Json> MaterialCommand(Console& console, const ConsoleArgs& a) {
  if (a.size() != 4 || a[1] != "get") a.Usage();
  const std::string& what = a[2];
  Material* m = what.front() == '/' ? RendererMaterial(console, what) : SharedMaterial(console, what);
  const std::string& prop = a[3];
  // These three words are answered before the properties are searched, so a property called
  // "shader", "keywords" or "name" cannot be read here.
  if (prop == "shader") return Json{{"value", m->shader().name()}};
  if (prop == "keywords") return Json{{"value", m->keywords()}};
  if (prop == "name") return Json{{"value", m->name()}};
  if (!m->Find(prop)) {
    // A name starting with an underscore may also be a keyword. An enabled one reads as true;
    // otherwise the error below is raised.
    if (prop.rfind("_", 0) == 0 && m->IsKeywordEnabled(prop)) return Json{{"value", true}};
    throw ConsoleError("material " + m->name() + " has no property " + prop);
  }
  return Json{{"value", m->PropertyToJson(prop)}};
}

// The picture's settings by name, as the console reads and writes them.
struct PictureField {
  // Kept as a bare pointer, so it must outlive the table; the entries use string literals.
  const char* name;
  std::function<Json(const PictureSettings&)> get;
  std::function<bool(PictureSettings&, const Json&)> set;  // false: a bad value
};

// Builds the entry for a numeric member; T is deduced from the member pointer. The bounds are
// inclusive and compared as double before the conversion to T, so a refused value leaves the
// setting untouched. The lambdas capture by value because they live on in the table after this
// call returns.
template <class T>
PictureField Number(const char* name, T PictureSettings::*m, double lo, double hi) {
  return {name, [m](const PictureSettings& s) { return Json(s.*m); },
          [m, lo, hi](PictureSettings& s, const Json& v) {
            if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) return false;
            s.*m = v.get<T>();
            return true;
          }};
}

// Builds the entry for a yes-or-no member. It takes JSON true and false; the numbers 0 and 1 are
// refused.
PictureField Flag(const char* name, bool PictureSettings::*m) {
  return {name, [m](const PictureSettings& s) { return Json(s.*m); },
          [m](PictureSettings& s, const Json& v) {
            if (!v.is_boolean()) return false;
            s.*m = v.get<bool>();
            return true;
          }};
}

// Built once, on the first call, and shared by reading, writing and the error text. A setting
// added here is at once listed, readable and writable. The order of the entries is the order of
// the names in the error message.
const std::vector<PictureField>& PictureFields() {
  static const std::vector<PictureField> fields = {
      {"antiAliasing", [](const PictureSettings& s) { return Json(static_cast<int>(s.antiAliasing)); },
       [](PictureSettings& s, const Json& v) {
         // The integer test comes first, so 2.0 is refused. Then the value must be one of 0, 1, 2
         // or 4 before it is cast to the enum; 3 is a bad value.
         if (!v.is_number_integer()) return false;
         const int n = v.get<int>();
         if (n != 0 && n != 1 && n != 2 && n != 4) return false;
         s.antiAliasing = static_cast<AntiAliasing>(n);
         return true;
       }},
      Number("anisotropy", &PictureSettings::anisotropy, 1, 16),
      Flag("toneMapping", &PictureSettings::toneMapping),
      Number("exposure", &PictureSettings::exposure, 0.05, 20),
      Flag("hemisphereAmbient", &PictureSettings::hemisphereAmbient),
      Flag("reflections", &PictureSettings::reflections),
      {"shadows", [](const PictureSettings& s) { return Json(static_cast<int>(s.shadows)); },
       [](PictureSettings& s, const Json& v) {
         // Whole numbers from 0 to 3 are cast to the filter enum, so a change to that enum's
         // values must be matched by these bounds.
         if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 3) return false;
         s.shadows = static_cast<ShadowFilter>(v.get<int>());
         return true;
       }},
      Number("shadowMapSize", &PictureSettings::shadowMapSize, 64, 4096),
      Flag("bloom", &PictureSettings::bloom),
      Flag("pixelLights", &PictureSettings::pixelLights),
      Flag("depthPrepass", &PictureSettings::depthPrepass),
      Number("minPixels", &PictureSettings::minPixels, 0, 64),
      Number("renderScale", &PictureSettings::renderScale, 0.25, 1),
      Flag("dynamicResolution", &PictureSettings::dynamicResolution),
      Number("minRenderScale", &PictureSettings::minRenderScale, 0.25, 1),
      Number("targetFrameRate", &PictureSettings::targetFrameRate, 1, 1000),
  };
  return fields;
}

// With a level the command sets it first; both forms then answer with the level read back from the
// quality system. The highest level accepted is one below kLevels.
std::optional<Json> QualityCommand(Console& console, const ConsoleArgs& a) {
  RenderQuality& q = Quality(console.world());
  if (a.size() == 3)
    q.SetLevel(a.Int(2, 0, RenderQuality::kLevels - 1));
  else if (a.size() != 2)
    a.Usage();
  return Json{{"value", q.level()}, {"name", RenderQuality::LevelName(q.level())}};
}

// Works on a reference to the quality system's own settings, so a value set here changes them in
// place. Two words list everything, three read one setting, four write one.
std::optional<Json> PictureCommand(Console& console, const ConsoleArgs& a) {
  PictureSettings& s = Quality(console.world()).settings();
  if (a.size() == 2) {
    Json all = Json::object();
    for (const PictureField& f : PictureFields()) all[f.name] = f.get(s);
    return Json{{"value", all}};
  }
  // Collects the names as the loop passes them. The text is used only after the loop has run to
  // its end without a match, and by then it holds every name.
  std::string known;
  for (const PictureField& f : PictureFields()) {
    known += known.empty() ? "" : ", ";
    known += f.name;
    if (a[2] != f.name) continue;
    if (a.size() == 3) return Json{{"value", f.get(s)}};
    if (a.size() != 4) a.Usage();
    // A setter that returns false has written nothing, so a rejected value keeps the old one.
    if (!f.set(s, a.Value(3))) throw ConsoleError(std::string("bad value for ") + f.name + ": " + a[3]);
    // Answers with the value as stored, which can differ from the one typed once it is converted
    // to the member's type.
    return Json{{"value", f.get(s)}};
  }
  throw ConsoleError("render picture knows " + known);
}

// The numbers come from two places: the rate, work time, scale and software flag from the window,
// the rest from its renderer's statistics.
std::optional<Json> StatsCommand(Console& console) {
  Window* win = console.world().FindSystem<Window>();
  // Both are tested because a window system can be there without a renderer, and the statistics
  // belong to the renderer.
  if (!win || !win->renderer()) throw ConsoleError("no window: running headless");
  const RenderStats& st = win->renderer()->stats();
  return Json{{"value",
               {{"frameRate", win->frameRate()},
                {"workMs", win->lastFrameSeconds() * 1000.0f},
                {"renderScale", win->renderScale()},
                {"width", st.width},
                {"height", st.height},
                {"cameras", st.cameras},
                {"drawCalls", st.drawCalls},
                {"triangles", st.triangles},
                {"culled", st.culled},
                {"instanced", st.instanced},
                {"shadowCasters", st.shadowCasters},
                {"shadowCulled", st.shadowCulled},
                {"shadowKept", st.shadowKept},
                {"programs", st.programs},
                {"software", win->softwareRenderer()}}}};
}

// Chooses the subcommand by the second word. The word count is tested before each a[1], so a bare
// "render" falls through to the usage message.
std::optional<Json> RenderCommand(Console& console, const ConsoleArgs& a) {
  World& w = console.world();
  RenderSettings& rs = w.System<RenderSettings>();
  // These two check their own number of words, so they are entered as soon as the word matches;
  // stats takes no argument and must be exactly two words.
  if (a.size() >= 2 && a[1] == "quality") return QualityCommand(console, a);
  if (a.size() >= 2 && a[1] == "picture") return PictureCommand(console, a);
  if (a.size() == 2 && a[1] == "stats") return StatsCommand(console);
  if (a.size() >= 3 && a[1] == "get") {
    const std::string& k = a[2];
    if (k == "fogDensity") return Json{{"value", rs.fogDensity}};
    if (k == "fogColor") return Json{{"value", ColorJson(rs.fogColor)}};
    if (k == "fog") return Json{{"value", rs.fog}};
    if (k == "ambientLight") return Json{{"value", ColorJson(rs.ambientLight)}};
    // The time scale here and the screen size below come from the World, not from RenderSettings,
    // and "render set" has no branch for either.
    if (k == "timeScale") return Json{{"value", w.time().timeScale}};
    // Without a skybox the value is JSON null, so a script can tell this from a described asset.
    if (k == "skybox") return Json{{"value", rs.skybox ? Json(rs.skybox->Describe()) : Json(nullptr)}};
    if (k == "reflectionIntensity") return Json{{"value", rs.reflectionIntensity}};
    if (k == "exposure") return Json{{"value", rs.exposure}};
    if (k == "shadowMapSize") return Json{{"value", rs.shadowMapSize}};
    if (k == "shadowDistance") return Json{{"value", rs.shadowDistance}};
    if (k == "screen") return Json{{"value", Json::array({w.screen().width, w.screen().height})}};
    throw ConsoleError("render get knows fog, fogDensity, fogColor, ambientLight, exposure, timeScale, skybox, screen, "
                       "shadowMapSize, shadowDistance");
  }
  if (a.size() >= 4 && a[1] == "set") {
    const std::string& k = a[2];
    // The value is parsed once to test its type. A type that does not fit fails its branch and
    // drops to the final error: "render set fog 1" is refused because 1 is not a boolean. The two
    // colours skip this test and leave the reading to ColorFrom.
    Json v = a.Value(3);
    if (k == "fogDensity" && v.is_number())
      rs.fogDensity = a.Float(3, 0, 1e6f);
    else if (k == "fog" && v.is_boolean())
      rs.fog = v.get<bool>();
    else if (k == "fogColor")
      rs.fogColor = a.ColorFrom(3);
    else if (k == "ambientLight")
      rs.ambientLight = a.ColorFrom(3);
    else if (k == "exposure" && v.is_number())
      rs.exposure = a.Float(3, 0.01f, 100);
    else
      throw ConsoleError(
          "render set knows fog (bool), fogDensity (number), fogColor, ambientLight, exposure (number)");
    // An empty object marks success; unlike "render picture", the new value is not repeated.
    return Json::object();
  }
  // There is no return after this call, so the function relies on Usage never coming back.
  a.Usage();
}

// Asks the window for the picture, runs a frame so that it gets taken, then looks for an error.
// The order matters: before that frame there is no picture to report on. The optional scale runs
// from 1 to 5 and is 1 when left out.
std::optional<Json> ScreenshotCommand(Console& console, const ConsoleArgs& a) {
  a.Count(2, 3);
  const int scale = a.size() > 2 ? a.Int(2, 1, 5) : 1;
  World& w = console.world();
  Window* win = w.FindSystem<Window>();
  // Preset for the case without a window, where RequestScreenshot is not called. When it is
  // called, it gets this string to put its own reason in.
  std::string error = "no window: running headless";
  if (!win || !win->RequestScreenshot(a[1], scale, &error)) throw ConsoleError(error);
  // The picture is taken at the end of the next frame, after the interface is drawn.
  console.RunFrames(1);
  // Failures that show up while the frame runs are read here, so the file name is returned only
  // when the window reports none.
  if (!win->lastScreenshotError().empty()) throw ConsoleError(win->lastScreenshotError());
  return Json{{"file", a[1]}};
}

// Returns nullopt instead of throwing when the path is missing, the entity is not found or it has
// no TextMesh. An empty text is still an answer, with "" as its value.
std::optional<Json> TextCommand(Console& console, const ConsoleArgs& a) {
  if (a.size() < 2) return std::nullopt;
  Entity* e = console.world().FindByPath(a[1]);
  if (!e) return std::nullopt;
  if (auto* t = e->GetComponent<TextMesh>()) return Json{{"value", t->text}};
  return std::nullopt;
}

}  // namespace

// Each registration gives an identifier, the word typed at the console, the usage line and the
// handler.
KC_CONSOLE_COMMAND(material, "material", "material get NAME|PATH[SLOT] PROPERTY", MaterialCommand);
KC_CONSOLE_COMMAND(render, "render",
                   "render get|set fog|fogDensity|fogColor|ambientLight|exposure|timeScale [VALUE] | "
                   "render quality [LEVEL] | render picture [NAME [VALUE]] | render stats",
                   RenderCommand);
KC_CONSOLE_COMMAND(screenshot, "screenshot", "screenshot FILE [SCALE]", ScreenshotCommand);
// The identifier differs from the typed word here: the command is "text".
KC_CONSOLE_COMMAND(textmesh, "text", "text PATH", TextCommand);

}  // namespace kc
