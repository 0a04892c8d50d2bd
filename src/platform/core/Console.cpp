#include "platform/core/Console.h"

#include <algorithm>
#include <cmath>

#include "platform/core/JsonCodec.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace kc {

namespace {

// Commands that modules bring; until a module registers one, it answers "not available".
const char* const kModuleCommands[] = {"pref", "material", "screenshot", "key", "click", "text",
                                       "type", "animator", "sound", "render"};

std::string Answer(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Looks up entities by console path, for references typed in `set`.
struct ConsoleContext : ReadContext {
  explicit ConsoleContext(World& w) : ReadContext(w) { file = "console"; }
  Entity* FindEntity(std::string_view ref) override {
    if (ref.empty()) return nullptr;
    if (ref.front() == '/') return world.FindByPath(ref);
    return world.FindIncludingInactive(ref);
  }
};

Value JsonToValue(const Json& j) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    Color c(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
    return c;
  }
  if (j.is_null()) return {};
  throw ConsoleError("an argument is an int, a float, a \"text\", true/false or [r, g, b, a]");
}

}  // namespace

const std::string& ConsoleArgs::operator[](size_t i) const {
  if (i >= words.size()) throw ConsoleError("missing argument " + std::to_string(i));
  return words[i];
}

std::string ConsoleArgs::From(size_t i) const {
  if (i >= offsets.size()) throw ConsoleError("missing argument " + std::to_string(i));
  std::string s = line.substr(offsets[i]);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
  return s;
}

ConsoleCommands& ConsoleCommands::Instance() {
  static ConsoleCommands c;
  return c;
}

void ConsoleCommands::Register(std::string word, std::string usage, ConsoleHandler h) {
  commands_.push_back({std::move(word), std::move(usage), std::move(h)});
}

Console::Console(World& world) : world_(world) {
  runFrame = [this](float dt) { world_.Frame(dt); };
}

ConsoleArgs Console::Parse(std::string_view line) {
  ConsoleArgs a;
  a.line = std::string(line);
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r' || line[i] == '\n')) ++i;
    if (i >= n) break;
    a.offsets.push_back(i);
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        char ch = line[i++];
        if (ch == '\\' && i < n) {
          w += line[i++];
        } else if (ch == '"') {
          closed = true;
          break;
        } else {
          w += ch;
        }
      }
      if (!closed) throw ConsoleError("a quoted text is not closed");
      a.words.push_back(w);
      a.quoted.push_back(true);
    } else {
      // A bracketed value ([1, 2, 3]) stays one word even with spaces inside.
      int depth = 0;
      while (i < n) {
        char ch = line[i];
        if (ch == '[' || ch == '{') ++depth;
        if (ch == ']' || ch == '}') --depth;
        if (depth <= 0 && (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n')) break;
        w += ch;
        ++i;
      }
      a.words.push_back(w);
      a.quoted.push_back(false);
    }
  }
  return a;
}

Json Console::ParseValue(const std::string& word, bool quoted) {
  if (quoted) return word;
  try {
    return Json::parse(word);
  } catch (...) {
    return word;  // a bare word is a text
  }
}

void Console::RunFrames(int n) {
  for (int i = 0; i < n && !world_.quitRequested(); ++i) runFrame(frameLength_);
}

Entity& Console::EntityAt(const std::string& path) {
  Entity* e = path.empty() ? nullptr : path.front() == '/' ? world_.FindByPath(path) : world_.FindIncludingInactive(path);
  if (!e) throw ConsoleError("no object at " + path);
  return *e;
}

Component& Console::ComponentAt(const std::string& path, const std::string& type) {
  Entity& e = EntityAt(path);
  const TypeInfo* t = TypeRegistry::Instance().Find(type);
  if (!t) throw ConsoleError("unknown component type " + type);
  Component* c = e.GetComponent(*t);
  if (!c) throw ConsoleError(path + " has no " + type);
  return *c;
}

// A whole number written in full: "12", not "1.5" or "12abc".
static long long WholeNumber(const std::string& s) {
  size_t used = 0;
  long long v = std::stoll(s, &used);
  if (used != s.size()) throw ConsoleError("expected a whole number, not " + s);
  return v;
}

static void ArgCount(const ConsoleArgs& a, size_t least, size_t most, const char* usage) {
  if (a.size() < least || a.size() > most) throw ConsoleError(std::string("usage: ") + usage);
}

static void SplitMember(const std::string& s, std::string& type, std::string& member) {
  size_t dot = s.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
    throw ConsoleError("expected TYPE.NAME, not " + s);
  type = s.substr(0, dot);
  member = s.substr(dot + 1);
}

static Json TreeOf(Entity& root) {
  Json out = Json::array();
  root.ForEachInTree([&](Entity& e) {
    Json comps = Json::array();
    for (auto& c : e.components())
      if (!c->destroyQueued()) comps.push_back(c->typeName());
    out.push_back({{"path", EntityPathOf(&e)},
                   {"active", e.ActiveInHierarchy()},
                   {"activeSelf", e.activeSelf()},
                   {"components", comps}});
  });
  return out;
}

static Json EntityProperty(Entity& e, const std::string& what) {
  Transform& t = e.transform();
  if (what == "active") return e.ActiveInHierarchy();
  if (what == "activeSelf") return e.activeSelf();
  if (what == "position") return WriteJsonValue<Vec3>(t.position());
  if (what == "localPosition") return WriteJsonValue<Vec3>(t.localPosition());
  if (what == "rotation") return WriteJsonValue<Quat>(t.rotation());
  if (what == "localRotation") return WriteJsonValue<Quat>(t.localRotation());
  if (what == "scale" || what == "localScale") return WriteJsonValue<Vec3>(t.localScale());
  if (what == "tag") return e.tag();
  if (what == "layer") return e.layer();
  if (what == "name") return e.name();
  if (what == "childCount") return t.childCount();
  if (what == "parent") return e.parent() ? Json(EntityPathOf(e.parent())) : Json(nullptr);
  throw ConsoleError("unknown property " + what +
                     " (active, activeSelf, position, localPosition, rotation, localRotation, scale, tag, layer, name)");
}

static void SetEntityProperty(World& w, Entity& e, const std::string& what, const Json& v) {
  ConsoleContext ctx(w);
  ctx.field = what;
  try {
    if (what == "active" || what == "activeSelf") {
      bool b;
      ReadJsonValue(v, b, ctx);
      e.SetActive(b);
    } else if (what == "position" || what == "localPosition") {
      Vec3 p;
      ReadJsonValue(v, p, ctx);
      if (what == "position") e.transform().SetPosition(p);
      else e.transform().SetLocalPosition(p);
    } else if (what == "rotation" || what == "localRotation") {
      Quat q;
      ReadJsonValue(v, q, ctx);
      if (what == "rotation") e.transform().SetRotation(q);
      else e.transform().SetLocalRotation(q);
    } else if (what == "scale" || what == "localScale") {
      Vec3 s;
      ReadJsonValue(v, s, ctx);
      e.transform().SetLocalScale(s);
    } else if (what == "name") {
      std::string s;
      ReadJsonValue(v, s, ctx);
      // Paths are names joined by "/", with "[k]" for the k-th of a name.
      if (s.empty() || s.find('/') != std::string::npos || s.back() == ']')
        throw ConsoleError("a name is not empty and has no \"/\" and no \"[k]\" at its end");
      e.SetName(s);
    } else if (what == "tag") {
      std::string s;
      ReadJsonValue(v, s, ctx);
      e.SetTag(s);
    } else if (what == "layer") {
      int l;
      ReadJsonValue(v, l, ctx);
      if (l < 0 || l > 31) throw ConsoleError("a layer is 0..31");
      e.SetLayer(l);
    } else {
      throw ConsoleError("cannot set " + what);
    }
  } catch (const SchemaError& ex) {
    throw ConsoleError(ex.what());
  }
}

std::optional<Json> Console::Builtin(const ConsoleArgs& a) {
  const std::string& cmd = a[0];
  if (cmd == "help") {
    ArgCount(a, 1, 1, "help");
    Json cmds = Json::array({"tree [PATH]", "find component TYPE | tag TAG | name NAME", "load SCENE",
                             "frames N", "wait SECONDS", "framelen SECONDS", "timescale X", "seed N",
                             "call PATH TYPE.OPERATION [ARG]", "get PATH TYPE.FIELD", "set PATH TYPE.FIELD JSON",
                             "get PATH active|activeSelf|position|rotation|tag|layer|name", "log", "quit"});
    for (auto& c : ConsoleCommands::Instance().all())
      if (std::find(cmds.begin(), cmds.end(), Json(c.usage)) == cmds.end()) cmds.push_back(c.usage);
    return Json{{"value", cmds}};
  }
  if (cmd == "tree") {
    ArgCount(a, 1, 2, "tree [PATH]");
    Json out = Json::array();
    if (a.size() > 1) {
      out = TreeOf(EntityAt(a[1]));
    } else {
      for (Entity* r : world_.RootEntities()) {
        Json t = TreeOf(*r);
        out.insert(out.end(), t.begin(), t.end());
      }
    }
    return Json{{"value", out}};
  }
  if (cmd == "find") {
    ArgCount(a, 3, 3, "find component TYPE | tag TAG | name NAME");
    const std::string& kind = a[1];
    const std::string& what = a[2];
    Json paths = Json::array();
    if (kind == "component") {
      const TypeInfo* t = TypeRegistry::Instance().Find(what);
      if (!t) throw ConsoleError("unknown component type " + what);
      for (Component* c : world_.FindComponentsOfType(*t, true)) paths.push_back(EntityPathOf(&c->entity()));
    } else if (kind == "tag") {
      for (Entity* e : world_.FindAllWithTag(what)) paths.push_back(EntityPathOf(e));
    } else if (kind == "name") {
      for (Entity* r : world_.RootEntities())
        r->ForEachInTree([&](Entity& e) {
          if (e.name() == what) paths.push_back(EntityPathOf(&e));
        });
    } else {
      throw ConsoleError("find component TYPE | tag TAG | name NAME");
    }
    return Json{{"paths", paths}};
  }
  if (cmd == "load") {
    ArgCount(a, 2, 2, "load SCENE");
    const std::string& name = a[1];
    if (!world_.scenes().LoadScene(name)) throw ConsoleError("scene \"" + name + "\" is not in the build list");
    int guard = 0;
    while (world_.scenes().loadPending() && guard++ < 100000) runFrame(frameLength_);
    if (!world_.scenes().lastError().empty()) throw ConsoleError(world_.scenes().lastError());
    runFrame(frameLength_);  // the scene's first frame: Start, then the first Update
    return Json::object();
  }
  if (cmd == "frames") {
    ArgCount(a, 2, 2, "frames N");
    long long n = WholeNumber(a[1]);
    if (n < 0 || n > 1000000) throw ConsoleError("frames takes 0..1000000");
    RunFrames(static_cast<int>(n));
    return Json::object();
  }
  if (cmd == "wait") {
    ArgCount(a, 2, 2, "wait SECONDS");
    double s = std::stod(a[1]);
    if (!(s >= 0) || s > 100000) throw ConsoleError("wait takes seconds, 0..100000");
    RunFrames(static_cast<int>(std::ceil(s / frameLength_ - 1e-6)));
    return Json::object();
  }
  if (cmd == "framelen") {
    ArgCount(a, 2, 2, "framelen SECONDS");
    float s = std::stof(a[1]);
    if (!(s > 0) || s > 1) throw ConsoleError("framelen takes seconds, above 0 and at most 1");
    frameLength_ = s;
    return Json::object();
  }
  if (cmd == "timescale") {
    ArgCount(a, 2, 2, "timescale X");
    float s = std::stof(a[1]);
    if (!(s >= 0) || s > 100) throw ConsoleError("timescale takes 0..100");
    world_.time().timeScale = s;
    return Json::object();
  }
  if (cmd == "seed") {
    ArgCount(a, 2, 2, "seed N");
    long long n = WholeNumber(a[1]);
    if (n < 0) throw ConsoleError("a seed is a whole number from 0");
    world_.random().Seed(static_cast<uint64_t>(n));
    return Json::object();
  }
  if (cmd == "call") {
    if (a.size() < 3) throw ConsoleError("usage: call PATH TYPE.OPERATION [ARG]");
    std::string type, op;
    SplitMember(a[2], type, op);
    Component& c = ComponentAt(a[1], type);
    const OpInfo* info = c.type()->FindOp(op);
    if (!info) throw ConsoleError(type + " has no operation " + op);
    std::vector<Value> args;
    if (info->params.size() <= 1) {
      if (a.size() > 3) {
        Value v = JsonToValue(ParseValue(a.size() == 4 ? a[3] : a.From(3), a.size() == 4 && a.quoted[3]));
        if (info->params.empty()) throw ConsoleError(type + "." + op + " takes no argument");
        args.push_back(v);
      }
    } else {
      if (a.size() - 3 != info->params.size())
        throw ConsoleError(type + "." + op + " takes " + std::to_string(info->params.size()) + " arguments");
      for (size_t i = 3; i < a.size(); ++i) args.push_back(JsonToValue(ParseValue(a[i], a.quoted[i])));
    }
    std::vector<Value> converted;
    for (size_t i = 0; i < args.size(); ++i) {
      Value v;
      if (!ConvertValue(args[i], info->params[i], v))
        throw ConsoleError(type + "." + op + " takes " + ArgKindName(info->params[i]));
      converted.push_back(std::move(v));
    }
    if (info->params.size() == 1 && converted.empty())
      throw ConsoleError(type + "." + op + " takes " + ArgKindName(info->params[0]));
    try {
      info->Call(c.type()->fromComponent(&c), converted);
    } catch (const std::exception& ex) {
      throw ConsoleError(type + "." + op + " failed: " + ex.what());
    }
    return Json::object();
  }
  if (cmd == "get") {
    ArgCount(a, 3, 3, "get PATH TYPE.FIELD | get PATH active|activeSelf|position|rotation|tag|layer|name");
    Entity& e = EntityAt(a[1]);
    const std::string& what = a[2];
    if (what.find('.') == std::string::npos) return Json{{"value", EntityProperty(e, what)}};
    std::string type, field;
    SplitMember(what, type, field);
    Component& c = ComponentAt(a[1], type);
    if (field == "enabled") return Json{{"value", c.enabled()}};
    const FieldInfo* f = c.type()->FindField(field);
    if (!f) throw ConsoleError(type + " has no field " + field);
    return Json{{"value", f->Write(c.type()->fromComponent(&c))}};
  }
  if (cmd == "set") {
    if (a.size() < 4) throw ConsoleError("usage: set PATH TYPE.FIELD JSON");
    Entity& e = EntityAt(a[1]);
    const std::string& what = a[2];
    Json v = ParseValue(a.size() == 4 ? a[3] : a.From(3), a.size() == 4 && a.quoted[3]);
    if (what.find('.') == std::string::npos) {
      SetEntityProperty(world_, e, what, v);
      return Json::object();
    }
    std::string type, field;
    SplitMember(what, type, field);
    Component& c = ComponentAt(a[1], type);
    ConsoleContext ctx(world_);
    ctx.entity = e.name();
    ctx.field = field;
    try {
      if (field == "enabled") {
        bool b;
        ReadJsonValue(v, b, ctx);
        c.SetEnabled(b);
        return Json::object();
      }
      const FieldInfo* f = c.type()->FindField(field);
      if (!f) throw ConsoleError(type + " has no field " + field);
      f->Read(c.type()->fromComponent(&c), v, ctx);
    } catch (const SchemaError& ex) {
      throw ConsoleError(ex.what());
    }
    return Json::object();
  }
  if (cmd == "log") {
    ArgCount(a, 1, 1, "log");
    Json texts = Json::array(), levels = Json::array();
    for (auto& l : world_.log().TakeNew()) {
      texts.push_back(l.text);
      levels.push_back(LogLevelName(l.level));
    }
    return Json{{"value", texts}, {"levels", levels}};
  }
  if (cmd == "quit") {
    ArgCount(a, 1, 1, "quit");
    quit_ = true;
    world_.RequestQuit();
    return Json::object();
  }
  return std::nullopt;
}

std::string Console::Execute(std::string_view line) {
  try {
    ConsoleArgs a = Parse(line);
    if (a.size() == 0) throw ConsoleError("empty command");
    std::optional<Json> extra;
    try {
      extra = Builtin(a);
      if (!extra) {
        bool known = false;
        for (auto& c : ConsoleCommands::Instance().all()) {
          if (c.word != a[0]) continue;
          known = true;
          extra = c.handler(*this, a);
          if (extra) break;
        }
        if (!extra) {
          for (const char* m : kModuleCommands)
            if (a[0] == m)
              throw ConsoleError(known ? a[0] + ": nothing there answers it"
                                       : a[0] + " is not available in this build");
          if (known) throw ConsoleError(a[0] + ": nothing there answers it");
          throw ConsoleError("unknown command " + a[0] + " (try help)");
        }
      }
    } catch (const std::invalid_argument&) {
      throw ConsoleError("a number was expected");
    } catch (const std::out_of_range&) {
      throw ConsoleError("a number is out of range");
    } catch (const Json::exception& ex) {
      throw ConsoleError(std::string("bad value: ") + ex.what());
    }
    // "ok" comes first, as readers of the answers expect.
    std::string out = "{\"ok\":true";
    if (extra && extra->is_object())
      for (auto& [k, v] : extra->items()) out += "," + Json(k).dump() + ":" + Answer(v);
    return out + "}";
  } catch (const ConsoleError& ex) {
    return "{\"ok\":false,\"error\":" + Answer(Json(ex.what())) + "}";
  } catch (const std::exception& ex) {
    return "{\"ok\":false,\"error\":" + Answer(Json(std::string("internal error: ") + ex.what())) + "}";
  }
}

}  // namespace kc
