#include "platform/prefs/Prefs.h"

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/Schema.h"

namespace kc {

static PreferenceStore::Options StoreOptions(World& w) {
  PreferenceStore::Options o;
  o.folder = w.options().dataDir;
  o.memoryOnly = o.folder.empty();
  o.log = &w.log();
  // What a frame stores is handed to the writer at the frame's end and is on disk by the
  // end of the next frame: a purchase is not lost to a crash a moment later.
  o.flushIntervalSeconds = 0.0;
  o.flushByNextTick = true;
  return o;
}

PrefsSystem::PrefsSystem(World& world) : world_(world), store_(StoreOptions(world)) {}

void PrefsSystem::OnEndFrame() { store_.Tick(world_.time().realTime); }
void PrefsSystem::OnSceneWillChange() { store_.FlushAsync(); }
void PrefsSystem::OnQuit() { store_.Save(); }

PreferenceStore& Prefs(World& world) { return world.System<PrefsSystem>().store(); }

namespace {

// pref get int|float|string KEY [DEFAULT] | pref set TYPE KEY VALUE | pref deleteall | pref save
std::optional<Json> PrefCommand(Console& c, const ConsoleArgs& a) {
  PreferenceStore& s = Prefs(c.world());
  const std::string& op = a[1];
  if (op == "deleteall") {
    s.DeleteAll();
    return Json::object();
  }
  if (op == "save") {
    if (!s.Save() && s.persistent()) throw ConsoleError("the preference store could not be written (see log)");
    return Json::object();
  }
  if (op != "get" && op != "set") throw ConsoleError("pref get|set|deleteall|save");
  const std::string& type = a[2];
  const std::string& key = a[3];
  if (type != "int" && type != "float" && type != "string")
    throw ConsoleError("a preference type is int, float or string");
  if (op == "get") {
    bool hasDefault = a.size() > 4;
    if (type == "int") return Json{{"value", s.GetInt(key, hasDefault ? a.Int(4) : 0)}};
    if (type == "float") return Json{{"value", FloatJson(s.GetFloat(key, hasDefault ? a.Float(4) : 0.0f))}};
    return Json{{"value", s.GetString(key, hasDefault ? a[4] : std::string())}};
  }
  if (type == "int") s.SetInt(key, a.Int(4));
  else if (type == "float") s.SetFloat(key, a.Float(4));
  else s.SetString(key, a[4]);
  return Json::object();
}

}  // namespace

KC_CONSOLE_COMMAND(pref, "pref", "pref get int|float|string KEY [DEFAULT] | pref set TYPE KEY VALUE | pref deleteall | pref save",
                   PrefCommand);

}  // namespace kc
