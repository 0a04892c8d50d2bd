#include "platform/core/Schema.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/core/Event.h"
#include "platform/core/World.h"

namespace kc {

// ---- context ---------------------------------------------------------------------------

std::string ReadContext::Where() const {
  std::string s = file.empty() ? std::string("(no file)") : file;
  if (!entity.empty()) s += ": entity \"" + entity + "\"";
  if (!field.empty()) s += ": field \"" + field + "\"";
  return s;
}

void ReadContext::Fail(std::string_view message) const { throw SchemaError(Where() + ": " + std::string(message)); }

static std::string Shown(const Json& j) {
  std::string s = j.dump();
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

// ---- paths and lookups -----------------------------------------------------------------

std::string EntityPathOf(const Entity* e) {
  if (!e) return "(none)";
  std::string path;
  for (const Entity* cur = e; cur; cur = cur->parent()) {
    std::string part = cur->name();
    // Siblings with the same name are told apart by their rank: "Wheel[1]".
    int rank = 0, same = 0;
    if (const Entity* p = cur->parent()) {
      for (Transform* t : p->transform().children()) {
        if (t->entity().name() != cur->name()) continue;
        if (&t->entity() == cur) rank = same;
        ++same;
      }
    } else {
      for (Entity* r : cur->world().RootEntities()) {
        if (r->name() != cur->name()) continue;
        if (r == cur) rank = same;
        ++same;
      }
    }
    if (rank > 0) part += "[" + std::to_string(rank) + "]";
    path = "/" + part + path;
  }
  return path;
}

std::string ComponentTypeNameOf(const Component* c) { return c ? c->typeName() : std::string("(none)"); }

Component* FindComponentOfType(Entity* e, const TypeInfo& type) { return e ? e->GetComponent(type) : nullptr; }

std::vector<Component*> ComponentsOf(const Entity* e) {
  std::vector<Component*> out;
  if (!e) return out;
  for (auto& c : e->components())
    if (!c->destroyQueued()) out.push_back(c.get());
  return out;
}

// ---- type registry ---------------------------------------------------------------------

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry r;
  return r;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

void ReadFields(const TypeInfo& type, void* obj, const Json& fields, ReadContext& c) {
  if (!fields.is_object()) c.Fail("expected the fields as a JSON object");
  const std::string base = c.field;
  for (auto& [key, value] : fields.items()) {
    c.field = base.empty() ? key : base + "." + key;
    const FieldInfo* f = type.FindField(key);
    if (!f) c.Fail("unknown field of " + (type.name.empty() ? std::string("the record") : type.name));
    f->read(obj, value, c);
  }
  c.field = base;
}

Json WriteFields(const TypeInfo& type, const void* obj) {
  Json j = Json::object();
  for (auto& f : type.fields) j[f.name] = f.write(obj);
  return j;
}

// ---- codecs ----------------------------------------------------------------------------

Json FloatJson(float f) {
  if (!std::isfinite(f)) return nullptr;
  if (f == 0.0f) f = 0.0f;  // no "-0.0" in answers
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = 0;
  return std::strtod(buf, nullptr);
}

void FieldCodec<int>::Read(const Json& j, int& v, ReadContext& c) {
  if (j.is_number_integer()) {
    auto x = j.get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) c.Fail("the int " + Shown(j) + " is out of range");
    v = static_cast<int>(x);
  } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>() &&
             std::fabs(j.get<double>()) < 2.1e9) {
    v = static_cast<int>(j.get<double>());
  } else {
    c.Fail("expected an int, not " + Shown(j));
  }
}

static float FiniteFloat(const Json& j, ReadContext& c, const char* what);

void FieldCodec<float>::Read(const Json& j, float& v, ReadContext& c) { v = FiniteFloat(j, c, "a number"); }

void FieldCodec<double>::Read(const Json& j, double& v, ReadContext& c) {
  if (!j.is_number()) c.Fail("expected a number, not " + Shown(j));
  v = j.get<double>();
}

void FieldCodec<bool>::Read(const Json& j, bool& v, ReadContext& c) {
  if (!j.is_boolean()) c.Fail("expected true or false, not " + Shown(j));
  v = j.get<bool>();
}

void FieldCodec<std::string>::Read(const Json& j, std::string& v, ReadContext& c) {
  if (!j.is_string()) c.Fail("expected a text, not " + Shown(j));
  v = j.get<std::string>();
}

// A float field takes finite numbers within the float range.
static float FiniteFloat(const Json& j, ReadContext& c, const char* what) {
  if (!j.is_number()) c.Fail(std::string("expected ") + what + ", not " + Shown(j));
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38)
    c.Fail("the number " + Shown(j) + " is out of the float range");
  return static_cast<float>(d);
}

template <size_t N>
static std::array<float, N> Numbers(const Json& j, ReadContext& c, const char* what) {
  if (!j.is_array() || j.size() != N) c.Fail(std::string("expected ") + what + ", not " + Shown(j));
  std::array<float, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = FiniteFloat(j[i], c, what);
  return out;
}

void FieldCodec<Vec2>::Read(const Json& j, Vec2& v, ReadContext& c) {
  auto a = Numbers<2>(j, c, "[x, y]");
  v = {a[0], a[1]};
}
Json FieldCodec<Vec2>::Write(const Vec2& v) { return Json::array({FloatJson(v.x), FloatJson(v.y)}); }

void FieldCodec<Vec3>::Read(const Json& j, Vec3& v, ReadContext& c) {
  auto a = Numbers<3>(j, c, "[x, y, z]");
  v = {a[0], a[1], a[2]};
}
Json FieldCodec<Vec3>::Write(const Vec3& v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

void FieldCodec<Vec4>::Read(const Json& j, Vec4& v, ReadContext& c) {
  auto a = Numbers<4>(j, c, "[x, y, z, w]");
  v = {a[0], a[1], a[2], a[3]};
}
Json FieldCodec<Vec4>::Write(const Vec4& v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)}); }

void FieldCodec<Quat>::Read(const Json& j, Quat& v, ReadContext& c) {
  if (j.is_array() && j.size() == 3) {
    auto a = Numbers<3>(j, c, "Euler degrees [x, y, z]");
    v = EulerToQuat({a[0], a[1], a[2]});
  } else {
    auto a = Numbers<4>(j, c, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    Quat q(a[3], a[0], a[1], a[2]);
    float len = glm::length(q);
    if (!(len > 1e-6f)) c.Fail("the quaternion " + Shown(j) + " has no length");
    v = q / len;
  }
}
Json FieldCodec<Quat>::Write(const Quat& v) {
  Vec3 e = QuatToEuler(v);
  return Json::array({FloatJson(e.x), FloatJson(e.y), FloatJson(e.z)});
}

static int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

void FieldCodec<Color>::Read(const Json& j, Color& v, ReadContext& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float ch[4] = {0, 0, 0, 1};
      bool ok = true;
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) ok = false;
        else ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        v = {ch[0], ch[1], ch[2], ch[3]};
        return;
      }
    }
    c.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", not " + Shown(j));
  }
  if (j.is_array() && j.size() == 3) {
    auto a = Numbers<3>(j, c, "a colour [r, g, b, a]");
    v = {a[0], a[1], a[2], 1};
    return;
  }
  auto a = Numbers<4>(j, c, "a colour [r, g, b, a]");
  v = {a[0], a[1], a[2], a[3]};
}
Json FieldCodec<Color>::Write(const Color& v) { return Json::array({FloatJson(v.r), FloatJson(v.g), FloatJson(v.b), FloatJson(v.a)}); }

void FieldCodec<Gradient>::Read(const Json& j, Gradient& v, ReadContext& c) {
  if (!j.is_object()) c.Fail("expected a gradient {\"colors\": [[t, r, g, b], ...], \"alphas\": [[t, a], ...]}");
  Gradient g;
  if (j.contains("colors")) {
    if (!j["colors"].is_array()) c.Fail("gradient colors must be a list");
    for (auto& k : j["colors"]) {
      auto a = Numbers<4>(k, c, "a colour key [t, r, g, b]");
      g.colorKeys.push_back({a[0], Color(a[1], a[2], a[3], 1)});
    }
  }
  if (j.contains("alphas")) {
    if (!j["alphas"].is_array()) c.Fail("gradient alphas must be a list");
    for (auto& k : j["alphas"]) {
      auto a = Numbers<2>(k, c, "an alpha key [t, a]");
      g.alphaKeys.push_back({a[0], a[1]});
    }
  }
  if (j.contains("mode")) {
    std::string m = j["mode"].is_string() ? j["mode"].get<std::string>() : "";
    if (m == "blend") g.mode = Gradient::Mode::Blend;
    else if (m == "fixed") g.mode = Gradient::Mode::Fixed;
    else c.Fail("gradient mode must be \"blend\" or \"fixed\"");
  }
  g.Sort();
  v = std::move(g);
}
Json FieldCodec<Gradient>::Write(const Gradient& v) {
  Json cs = Json::array(), as = Json::array();
  for (auto& k : v.colorKeys) cs.push_back(Json::array({k.time, k.color.r, k.color.g, k.color.b}));
  for (auto& k : v.alphaKeys) as.push_back(Json::array({k.time, k.alpha}));
  return Json{{"colors", cs}, {"alphas", as}, {"mode", v.mode == Gradient::Mode::Fixed ? "fixed" : "blend"}};
}

void FieldCodec<Curve>::Read(const Json& j, Curve& v, ReadContext& c) {
  if (j.is_object() && j.contains("linear")) {
    auto a = Numbers<4>(j["linear"], c, "a straight curve [t0, v0, t1, v1]");
    v = Curve::Linear(a[0], a[1], a[2], a[3]);
    return;
  }
  if (!j.is_array()) c.Fail("expected a curve [[t, value, inTangent, outTangent], ...]");
  Curve out;
  for (auto& k : j) {
    if (k.is_array() && k.size() == 2) {
      auto a = Numbers<2>(k, c, "a key [t, value]");
      out.keys.push_back({a[0], a[1], 0, 0});
    } else {
      auto a = Numbers<4>(k, c, "a key [t, value, inTangent, outTangent]");
      out.keys.push_back({a[0], a[1], a[2], a[3]});
    }
  }
  out.Sort();
  v = std::move(out);
}
Json FieldCodec<Curve>::Write(const Curve& v) {
  Json a = Json::array();
  for (auto& k : v.keys) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return a;
}

void FieldCodec<EntityRef>::Read(const Json& j, EntityRef& v, ReadContext& c) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) c.Fail("expected a reference \"#id\", not " + Shown(j));
  Entity* e = c.FindEntity(j.get<std::string>());
  if (!e) c.Fail("dangling reference " + Shown(j));
  v = EntityRef(e);
}
Json FieldCodec<EntityRef>::Write(const EntityRef& v) {
  Entity* e = v.get();
  return e ? Json(EntityPathOf(e)) : Json(nullptr);
}

Component* ReadComponentRefTarget(const Json& j, ReadContext& c, Entity** entity) {
  *entity = nullptr;
  if (j.is_null()) return nullptr;
  if (!j.is_string()) c.Fail("expected a reference \"#id\", not " + Shown(j));
  const std::string ref = j.get<std::string>();
  if (Component* comp = c.FindComponent(ref)) return comp;
  *entity = c.FindEntity(ref);
  if (!*entity) c.Fail("dangling reference " + Shown(j));
  return nullptr;
}

std::shared_ptr<Asset> ReadAssetRef(const Json& j, std::type_index type, ReadContext& c) {
  if (j.is_null()) return nullptr;
  if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '@')
    c.Fail("expected an asset reference \"@path\", not " + Shown(j));
  // A missing or broken asset logs its own line and stands in as a placeholder.
  return c.world.assets().LoadTyped(j.get<std::string>().substr(1), type);
}

}  // namespace kc
