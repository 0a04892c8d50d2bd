// Console commands of the rendering module:
//   material get NAME|PATH[SLOT] PROPERTY   a shared material by name or asset path (with or
//                                           without the "@" that `get` prints), or a
//                                           renderer's slot ("/Car/Body[1]"; no [SLOT]: 0)
//   render get fog|fogDensity|fogColor|ambientLight|timeScale|shadowMapSize|shadowDistance|...
//   render set fog|fogDensity|fogColor|ambientLight VALUE
//   screenshot FILE                         the next frame as a PNG
//   text PATH                               the text of a 3D text there
#include <algorithm>
#include <cctype>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

namespace kc {

namespace {

Json ColorJson(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

std::string Stem(const std::string& path) {
  std::string s = path;
  if (auto slash = s.find_last_of('/'); slash != std::string::npos) s = s.substr(slash + 1);
  if (auto dot = s.find_last_of('.'); dot != std::string::npos) s.resize(dot);
  return s;
}

// A renderer's material at "/path[slot]" or "/path".
Material* RendererMaterial(Console& console, const std::string& where) {
  World& w = console.world();
  std::string path = where;
  int slot = 0;
  if (!path.empty() && path.back() == ']') {
    size_t open = path.find_last_of('[');
    std::string digits = open == std::string::npos ? "" : path.substr(open + 1, path.size() - open - 2);
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
      Entity* e = w.FindByPath(path.substr(0, open));
      if (e && e->GetComponent<Renderer>()) {
        path = path.substr(0, open);
        slot = std::stoi(digits);
      }
    }
  }
  Entity& e = console.EntityAt(path);
  if (auto* r = e.GetComponent<Renderer>()) {
    if (slot >= r->materialCount()) throw ConsoleError(path + " has no material slot " + std::to_string(slot));
    Material* m = r->sharedMaterial(slot);
    if (!m) throw ConsoleError(path + ": material slot " + std::to_string(slot) + " is empty");
    return m;
  }
  if (auto* p = e.GetComponent<Projector>()) {
    if (!p->material) throw ConsoleError(path + ": the projector has no material");
    return p->material.get();
  }
  throw ConsoleError(path + " has no renderer");
}

Material* SharedMaterial(Console& console, const std::string& written) {
  World& w = console.world();
  AssetCache& assets = w.assets();
  // "@materials/x.mat", as `get` prints an asset, names the same file as "materials/x.mat".
  const std::string name = !written.empty() && written.front() == '@' ? written.substr(1) : written;
  if (name.find('/') != std::string::npos) {
    if (!assets.Exists(name)) throw ConsoleError("no material file " + name);
    return assets.Load<Material>(name).get();
  }
  // A material used by a live renderer (also made at run time), then a file of that name.
  for (Renderer* r : w.System<RenderRegistry>().renderers())
    for (const auto& m : r->sharedMaterials())
      if (m && (m->name() == name || Stem(m->path()) == name)) return m.get();
  for (const std::string& p : assets.List("materials", ".mat"))
    if (Stem(p) == name) return assets.Load<Material>(p).get();
  throw ConsoleError("no material named " + name);
}

std::optional<Json> MaterialCommand(Console& console, const ConsoleArgs& a) {
  if (a.size() != 4 || a[1] != "get") a.Usage();
  const std::string& what = a[2];
  Material* m = what.front() == '/' ? RendererMaterial(console, what) : SharedMaterial(console, what);
  const std::string& prop = a[3];
  if (prop == "shader") return Json{{"value", m->shader().name()}};
  if (prop == "keywords") return Json{{"value", m->keywords()}};
  if (prop == "name") return Json{{"value", m->name()}};
  if (!m->Find(prop)) {
    if (prop.rfind("_", 0) == 0 && m->IsKeywordEnabled(prop)) return Json{{"value", true}};
    throw ConsoleError("material " + m->name() + " has no property " + prop);
  }
  return Json{{"value", m->PropertyToJson(prop)}};
}

std::optional<Json> RenderCommand(Console& console, const ConsoleArgs& a) {
  World& w = console.world();
  RenderSettings& rs = w.System<RenderSettings>();
  if (a.size() >= 3 && a[1] == "get") {
    const std::string& k = a[2];
    if (k == "fogDensity") return Json{{"value", rs.fogDensity}};
    if (k == "fogColor") return Json{{"value", ColorJson(rs.fogColor)}};
    if (k == "fog") return Json{{"value", rs.fog}};
    if (k == "ambientLight") return Json{{"value", ColorJson(rs.ambientLight)}};
    if (k == "timeScale") return Json{{"value", w.time().timeScale}};
    if (k == "skybox") return Json{{"value", rs.skybox ? Json(rs.skybox->Describe()) : Json(nullptr)}};
    if (k == "reflectionIntensity") return Json{{"value", rs.reflectionIntensity}};
    if (k == "shadowMapSize") return Json{{"value", rs.shadowMapSize}};
    if (k == "shadowDistance") return Json{{"value", rs.shadowDistance}};
    if (k == "screen") return Json{{"value", Json::array({w.screen().width, w.screen().height})}};
    throw ConsoleError("render get knows fog, fogDensity, fogColor, ambientLight, timeScale, skybox, screen, "
                       "shadowMapSize, shadowDistance");
  }
  if (a.size() >= 4 && a[1] == "set") {
    const std::string& k = a[2];
    Json v = a.Value(3);
    if (k == "fogDensity" && v.is_number()) rs.fogDensity = a.Float(3, 0, 1e6f);
    else if (k == "fog" && v.is_boolean()) rs.fog = v.get<bool>();
    else if (k == "fogColor") rs.fogColor = a.ColorFrom(3);
    else if (k == "ambientLight") rs.ambientLight = a.ColorFrom(3);
    else throw ConsoleError("render set knows fog (bool), fogDensity (number), fogColor, ambientLight");
    return Json::object();
  }
  a.Usage();
}

std::optional<Json> ScreenshotCommand(Console& console, const ConsoleArgs& a) {
  a.Count(2, 3);
  const int scale = a.size() > 2 ? a.Int(2, 1, 5) : 1;
  World& w = console.world();
  Window* win = w.FindSystem<Window>();
  std::string error = "no window: running headless";
  if (!win || !win->RequestScreenshot(a[1], scale, &error)) throw ConsoleError(error);
  // The picture is taken at the end of the next frame, after the interface is drawn.
  console.RunFrames(1);
  if (!win->lastScreenshotError().empty()) throw ConsoleError(win->lastScreenshotError());
  return Json{{"file", a[1]}};
}

std::optional<Json> TextCommand(Console& console, const ConsoleArgs& a) {
  if (a.size() < 2) return std::nullopt;
  Entity* e = console.world().FindByPath(a[1]);
  if (!e) return std::nullopt;
  if (auto* t = e->GetComponent<TextMesh>()) return Json{{"value", t->text}};
  return std::nullopt;
}

}  // namespace

KC_CONSOLE_COMMAND(material, "material", "material get NAME|PATH[SLOT] PROPERTY", MaterialCommand);
KC_CONSOLE_COMMAND(render, "render", "render get|set fog|fogDensity|fogColor|ambientLight|timeScale [VALUE]",
                   RenderCommand);
KC_CONSOLE_COMMAND(screenshot, "screenshot", "screenshot FILE [SCALE]", ScreenshotCommand);
KC_CONSOLE_COMMAND(textmesh, "text", "text PATH", TextCommand);

}  // namespace kc
