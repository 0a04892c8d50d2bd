// The JSON side of the field codecs: the leaf types' readers and writers, and the generic
// codecs of lists, records, enums and references. The only file of the schema that
// compiles the JSON library.
#include "platform/core/JsonCodec.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/World.h"

namespace kc {

namespace {

// Writes j as JSON until `out` holds more than `limit` characters. Every level of nesting
// writes a bracket first, so the walk goes at most `limit` levels deep, however deep the
// value is.
void ShowInto(const Json& j, std::string& out, size_t limit) {
  // The limit is passed before anything is cut, so a result longer than the limit is how ShownJson
  // knows to shorten it. Closing brackets are still added on the way out.
  if (out.size() > limit) return;
  if (j.is_array() || j.is_object()) {
    const bool array = j.is_array();
    out += array ? '[' : '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
      if (!first) out += ',';
      first = false;
      // The key goes through dump for its quotes and escapes. The replace handler matters for
      // broken UTF-8, on which dump would throw in the middle of building an error message.
      if (!array) out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ':';
      ShowInto(*it, out, limit);
    }
    out += array ? ']' : '}';
  } else if (j.is_string()) {
    // Taking limit + 1 characters is enough to push the output over the limit. The cut may fall
    // inside a UTF-8 character, which the replace handler below turns into a substitute instead of
    // throwing.
    const std::string& text = j.get_ref<const std::string&>();
    // Only the start of a long text is shown.
    out += Json(text.substr(0, limit + 1)).dump(-1, ' ', false, Json::error_handler_t::replace);
  } else {
    out += j.dump();
  }
}

}  // namespace

std::string ShownJson(const Json& j) {
  constexpr size_t kShown = 60;
  std::string s;
  ShowInto(j, s, kShown);
  // 57 characters and the three dots make 60 again; a text of exactly 60 is shown whole.
  if (s.size() > kShown) s = s.substr(0, kShown - 3) + "...";
  return s;
}

// Whole numbers print without a fraction or exponent, so 12.0 gives "12". Others are rounded to
// seven digits: 0.001f, held as the double 0.00100000004749..., gives "0.001".
std::string NumberText(double d) {
  char buf[40];
  if (std::isfinite(d) && std::fabs(d) < 1e15 && std::floor(d) == d)
    std::snprintf(buf, sizeof buf, "%.0f", d);
  else
    std::snprintf(buf, sizeof buf, "%.7g", d);  // float precision: a float end shows as written
  return buf;
}

// ---- leaf types ------------------------------------------------------------------------

Json FloatJson(float f) {
  // JSON has no infinity or NaN, so those are written as null.
  if (!std::isfinite(f)) return nullptr;
  if (f == 0.0f) f = 0.0f;  // no "-0.0" in answers
  char buf[32];
  // to_chars gives the shortest text that reads back as the same float, and parsing that as a
  // double keeps 0.1f as 0.1 in the JSON instead of 0.10000000149. It writes no terminator, so the
  // next line adds the zero that strtod needs.
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  *r.ptr = 0;
  return std::strtod(buf, nullptr);
}

// Accepts a float without a fraction, so 3.0 reads as 3 while 1.5 is refused. The 2.1e9 bound lies
// inside the int range, which keeps the cast defined. Enum fields are read through here as well.
static void ReadInt(const Json& j, int& v, ReadContext& c) {
  if (j.is_number_integer()) {
    auto x = j.get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) c.Fail("the int " + ShownJson(j) + " is out of range");
    v = static_cast<int>(x);
  } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>() &&
             std::fabs(j.get<double>()) < 2.1e9) {
    v = static_cast<int>(j.get<double>());
  } else {
    c.Fail("expected an int, not " + ShownJson(j));
  }
}

// Declared ahead because ReadFloat uses it before its definition.
static float FiniteFloat(const Json& j, ReadContext& c, const char* what);

static void ReadFloat(const Json& j, float& v, ReadContext& c) { v = FiniteFloat(j, c, "a number"); }

static void ReadDouble(const Json& j, double& v, ReadContext& c) {
  if (!j.is_number()) c.Fail("expected a number, not " + ShownJson(j));
  v = j.get<double>();
}

static void ReadBool(const Json& j, bool& v, ReadContext& c) {
  if (!j.is_boolean()) c.Fail("expected true or false, not " + ShownJson(j));
  v = j.get<bool>();
}

static void ReadString(const Json& j, std::string& v, ReadContext& c) {
  if (!j.is_string()) c.Fail("expected a text, not " + ShownJson(j));
  v = j.get<std::string>();
}

// A float field takes finite numbers within the float range.
static float FiniteFloat(const Json& j, ReadContext& c, const char* what) {
  if (!j.is_number()) c.Fail(std::string("expected ") + what + ", not " + ShownJson(j));
  const double d = j.get<double>();
  // Tested as a double before the cast, since converting a value beyond the float range is
  // undefined.
  if (!std::isfinite(d) || std::fabs(d) > 3.4028234663852886e38)
    c.Fail("the number " + ShownJson(j) + " is out of the float range");
  return static_cast<float>(d);
}

// Reads exactly N numbers; a shorter or longer list is refused, not padded or cut. `what`
// describes the whole shape, and a bad element is reported with that same phrase.
template <size_t N>
static std::array<float, N> Numbers(const Json& j, ReadContext& c, const char* what) {
  if (!j.is_array() || j.size() != N) c.Fail(std::string("expected ") + what + ", not " + ShownJson(j));
  std::array<float, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = FiniteFloat(j[i], c, what);
  return out;
}

static void ReadVec2(const Json& j, Vec2& v, ReadContext& c) {
  auto a = Numbers<2>(j, c, "[x, y]");
  v = {a[0], a[1]};
}
static Json WriteVec2(const Vec2& v) { return Json::array({FloatJson(v.x), FloatJson(v.y)}); }

static void ReadVec3(const Json& j, Vec3& v, ReadContext& c) {
  auto a = Numbers<3>(j, c, "[x, y, z]");
  v = {a[0], a[1], a[2]};
}
static Json WriteVec3(const Vec3& v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)}); }

static void ReadVec4(const Json& j, Vec4& v, ReadContext& c) {
  auto a = Numbers<4>(j, c, "[x, y, z, w]");
  v = {a[0], a[1], a[2], a[3]};
}
static Json WriteVec4(const Vec4& v) { return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)}); }

static void ReadQuat(const Json& j, Quat& v, ReadContext& c) {
  // The length of the list picks the form: three numbers are Euler degrees, otherwise four are
  // needed, as a quaternion. A wrong length ends in the second branch, whose message names both
  // forms.
  if (j.is_array() && j.size() == 3) {
    auto a = Numbers<3>(j, c, "Euler degrees [x, y, z]");
    v = EulerToQuat({a[0], a[1], a[2]});
  } else {
    auto a = Numbers<4>(j, c, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    // The JSON order is x, y, z, w, but the constructor takes w first.
    Quat q(a[3], a[0], a[1], a[2]);
    float len = glm::length(q);
    // Written as a negated test so that a NaN length fails too. Any other length is scaled to 1:
    // [0, 0, 0, 2] becomes [0, 0, 0, 1].
    if (!(len > 1e-6f)) c.Fail("the quaternion " + ShownJson(j) + " has no length");
    v = q / len;
  }
}
// Written as three angles, which ReadQuat takes back through its Euler branch.
static Json WriteQuat(const Quat& v) {
  Vec3 e = QuatToEuler(v);
  return Json::array({FloatJson(e.x), FloatJson(e.y), FloatJson(e.z)});
}

// Gives 0..15, or -1 for a character that is no hex digit.
static int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

static void ReadColor(const Json& j, Color& v, ReadContext& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Seven characters are "#rrggbb" and nine are "#rrggbbaa"; the alpha preset of 1 stands when
    // the text has none.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float ch[4] = {0, 0, 0, 1};
      bool ok = true;
      // i steps over the digit pairs, which start one place later because of the '#'. For
      // "#ff8000", i = 0, 2, 4 reads "ff", "80", "00" into channels 0, 1, 2 as 1, 128/255 (about
      // 0.502) and 0.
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
    c.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", not " + ShownJson(j));
  }
  // Three numbers mean an opaque colour. Number lists are taken as they stand, so channels above 1
  // pass, unlike the hex form, which ends at 1.
  if (j.is_array() && j.size() == 3) {
    auto a = Numbers<3>(j, c, "a colour [r, g, b, a]");
    v = {a[0], a[1], a[2], 1};
    return;
  }
  auto a = Numbers<4>(j, c, "a colour [r, g, b, a]");
  v = {a[0], a[1], a[2], a[3]};
}
static Json WriteColor(const Color& v) { return Json::array({FloatJson(v.r), FloatJson(v.g), FloatJson(v.b), FloatJson(v.a)}); }

static void ReadGradient(const Json& j, Gradient& v, ReadContext& c) {
  if (!j.is_object()) c.Fail("expected a gradient {\"colors\": [[t, r, g, b], ...], \"alphas\": [[t, a], ...]}");
  // Filled apart from v, so a bad key leaves the field's gradient as it was. A part the JSON
  // leaves out keeps what a new Gradient starts with.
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
  // Keys may be written in any order in the JSON.
  g.Sort();
  v = std::move(g);
}
static Json WriteGradient(const Gradient& v) {
  Json cs = Json::array(), as = Json::array();
  for (auto& k : v.colorKeys) cs.push_back(Json::array({k.time, k.color.r, k.color.g, k.color.b}));
  for (auto& k : v.alphaKeys) as.push_back(Json::array({k.time, k.alpha}));
  return Json{{"colors", cs}, {"alphas", as}, {"mode", v.mode == Gradient::Mode::Fixed ? "fixed" : "blend"}};
}

static void ReadCurve(const Json& j, Curve& v, ReadContext& c) {
  // Shorthand for a straight line: {"linear": [0, 0, 1, 5]} goes from value 0 at time 0 to 5 at
  // time 1.
  if (j.is_object() && j.contains("linear")) {
    auto a = Numbers<4>(j["linear"], c, "a straight curve [t0, v0, t1, v1]");
    v = Curve::Linear(a[0], a[1], a[2], a[3]);
    return;
  }
  if (!j.is_array()) c.Fail("expected a curve [[t, value, inTangent, outTangent], ...]");
  Curve out;
  for (auto& k : j) {
    // A key of two numbers gets zero tangents: [0.5, 2] is stored as {0.5, 2, 0, 0}. Short and
    // full keys may be mixed in one curve.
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
static Json WriteCurve(const Curve& v) {
  Json a = Json::array();
  for (auto& k : v.keys) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return a;
}

// Null clears the reference, but a name that finds no entity is an error, so a broken link shows
// up at reading time and doesn't turn into an empty field.
static void ReadEntityRef(const Json& j, EntityRef& v, ReadContext& c) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) c.Fail("expected a reference \"#id\", not " + ShownJson(j));
  Entity* e = c.FindEntity(j.get<std::string>());
  if (!e) c.Fail("dangling reference " + ShownJson(j));
  v = EntityRef(e);
}
static Json WriteEntityRef(const EntityRef& v) {
  Entity* e = v.get();
  return e ? Json(EntityPathOf(e)) : Json(nullptr);
}

// These plain writers exist because LeafCodec takes a function for each direction, and the macro
// below builds their names.
static Json WriteInt(const int& v) { return v; }
static Json WriteFloat(const float& v) { return FloatJson(v); }
static Json WriteDouble(const double& v) { return v; }
static Json WriteBool(const bool& v) { return v; }
static Json WriteString(const std::string& v) { return v; }

// An empty reference stays empty; a set one becomes whatever the context maps its entity to.
static void RemapEntityRef(EntityRef& v, const RemapContext& r) {
  if (Entity* e = v.get()) v = EntityRef(AsEntity(r.Map(AsObject(e))));
}

// Name selects the Read and Write functions by pasting, so a new leaf type needs both under
// matching names. The codec is a local static, built on first use, so it doesn't depend on the
// order in which files initialise their globals.
#define KC_DEFINE_LEAF_CODEC(T, Name, text)                                   \
  const FieldCodec& CodecFor<T>::Get() {                                       \
    static const FieldCodec codec = LeafCodec<T, &Read##Name, &Write##Name>(text); \
    return codec;                                                              \
  }

KC_DEFINE_LEAF_CODEC(int, Int, "int")
KC_DEFINE_LEAF_CODEC(float, Float, "float")
KC_DEFINE_LEAF_CODEC(double, Double, "float")
KC_DEFINE_LEAF_CODEC(bool, Bool, "bool")
KC_DEFINE_LEAF_CODEC(std::string, String, "text")
KC_DEFINE_LEAF_CODEC(Vec2, Vec2, "2-vector")
KC_DEFINE_LEAF_CODEC(Vec3, Vec3, "3-vector")
KC_DEFINE_LEAF_CODEC(Vec4, Vec4, "4-vector")
KC_DEFINE_LEAF_CODEC(Quat, Quat, "rotation")
KC_DEFINE_LEAF_CODEC(Color, Color, "colour")
KC_DEFINE_LEAF_CODEC(Gradient, Gradient, "gradient")
KC_DEFINE_LEAF_CODEC(Curve, Curve, "curve")

const FieldCodec& CodecFor<EntityRef>::Get() {
  // Spelled out instead of using the macro, because this leaf also needs a remap function.
  static const FieldCodec codec =
      LeafCodec<EntityRef, &ReadEntityRef, &WriteEntityRef, &RemapEntityRef>("entity");
  return codec;
}

// ---- the generic codecs ----------------------------------------------------------------

// Reads a component reference: either a component named by its own id (returned), or an
// entity (set in *entity) on which the caller picks the first component of its type.
// Null JSON gives neither.
static Component* ReadComponentRefTarget(const Json& j, ReadContext& c, Entity** entity) {
  *entity = nullptr;
  if (j.is_null()) return nullptr;
  if (!j.is_string()) c.Fail("expected a reference \"#id\", not " + ShownJson(j));
  const std::string ref = j.get<std::string>();
  // A component's own id is tried first; only when there is none is the text looked up as an
  // entity.
  if (Component* comp = c.FindComponent(ref)) return comp;
  *entity = c.FindEntity(ref);
  if (!*entity) c.Fail("dangling reference " + ShownJson(j));
  return nullptr;
}

static void ReadComponentRef(const FieldCodec& codec, void* v, const Json& j, ReadContext& c) {
  Entity* entity = nullptr;
  Component* comp = ReadComponentRefTarget(j, c, &entity);
  if (comp) {
    // setComponent doubles as the type check: it returns false for a component that doesn't fit
    // the field.
    if (!codec.setComponent(v, comp)) c.Fail("the referenced component is not of the field's type");
  } else if (entity) {
    // The first component that setComponent accepts wins, so with two of a fitting type on one
    // entity, the second is reached only by its own id.
    for (Component* k : ComponentsOf(entity))
      if (codec.setComponent(v, k)) return;
    c.Fail("the referenced entity has no component of the field's type");
  } else {
    codec.setComponent(v, nullptr);
  }
}

static void ReadAssetRef(const FieldCodec& codec, void* v, const Json& j, ReadContext& c) {
  if (j.is_null()) {
    codec.setAsset(v, nullptr);
    return;
  }
  // The order of the tests matters: the text is fetched only from a string, and its first
  // character is looked at only when there are two or more. A lone "@" is refused. The path goes
  // to the loader without its "@".
  if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '@')
    c.Fail("expected an asset reference \"@path\", not " + ShownJson(j));
  // A missing or broken asset logs its own line and stands in as a placeholder.
  codec.setAsset(v, c.world.assets().LoadTyped(j.get<std::string>().substr(1), *codec.assetType));
}

void ReadValue(const FieldCodec& codec, void* v, const Json& j, ReadContext& c) {
  switch (codec.kind) {
    case FieldCodec::Kind::Leaf:
      codec.read(v, j, c);
      return;
    case FieldCodec::Kind::List: {
      if (!j.is_array()) c.Fail(std::string("expected a list of ") + codec.element->name);
      // Read into a fresh list, so a failure leaves the field as it was.
      std::unique_ptr<void, void (*)(void*)> fresh(codec.newList(), codec.deleteList);
      // c.field is the path of the value being read, extended for each element and put back
      // afterwards: in "doors", element 2 is "doors[2]". Nested lists and records add to it in
      // turn.
      const std::string base = c.field;
      const size_t n = j.size();
      codec.resize(fresh.get(), n);
      for (size_t i = 0; i < n; ++i) {
        c.field = base + "[" + std::to_string(i) + "]";
        ReadValue(*codec.element, codec.at(fresh.get(), i), j[i], c);
      }
      c.field = base;
      // The contents go from the fresh list into the field; the emptied list is still freed by its
      // unique_ptr.
      codec.move(fresh.get(), v);
      return;
    }
    case FieldCodec::Kind::Record:
      // A record is read in place, so fields that the JSON doesn't mention keep their values.
      if (!j.is_object()) c.Fail("expected a record (a JSON object)");
      ReadFields(*codec.record, v, j, c);
      return;
    case FieldCodec::Kind::Enum: {
      // Enums are plain whole numbers in the JSON, in both directions.
      int i = 0;
      ReadJsonValue(j, i, c);
      codec.setInt(v, i);
      return;
    }
    case FieldCodec::Kind::ComponentRef:
      ReadComponentRef(codec, v, j, c);
      return;
    case FieldCodec::Kind::AssetRef:
      ReadAssetRef(codec, v, j, c);
      return;
  }
}

Json WriteValue(const FieldCodec& codec, const void* v) {
  switch (codec.kind) {
    case FieldCodec::Kind::Leaf:
      return codec.write(v);
    case FieldCodec::Kind::List: {
      Json a = Json::array();
      const size_t n = codec.size(v);
      // codec.at takes a non-const pointer, hence the cast; the element is only read.
      for (size_t i = 0; i < n; ++i) a.push_back(WriteValue(*codec.element, codec.at(const_cast<void*>(v), i)));
      return a;
    }
    case FieldCodec::Kind::Record:
      return WriteFields(*codec.record, v);
    case FieldCodec::Kind::Enum:
      return codec.getInt(v);
    // The answer names the entity that holds the component, not the component itself.
    case FieldCodec::Kind::ComponentRef: {
      Component* p = codec.getComponent(v);
      return p ? Json(EntityPathOf(&p->entity())) : Json(nullptr);
    }
    case FieldCodec::Kind::AssetRef: {
      const Asset* a = codec.getAsset(v);
      return a ? Json(a->Describe()) : Json(nullptr);
    }
  }
  return nullptr;
}

void RemapValue(const FieldCodec& codec, void* v, const RemapContext& r) {
  // Skips whole values that can't refer to a scene object, so a long list of numbers isn't walked
  // element by element.
  if (!codec.holdsReferences) return;
  switch (codec.kind) {
    case FieldCodec::Kind::Leaf:
      if (codec.remap) codec.remap(v, r);
      return;
    case FieldCodec::Kind::List: {
      const size_t n = codec.size(v);
      for (size_t i = 0; i < n; ++i) RemapValue(*codec.element, codec.at(v, i), r);
      return;
    }
    case FieldCodec::Kind::Record:
      for (const FieldInfo& f : codec.record->fields) f.Remap(v, r);
      return;
    case FieldCodec::Kind::ComponentRef:
      // An empty reference is left alone; a set one is replaced by the component the context maps
      // it to.
      if (Component* p = codec.getComponent(v)) codec.setComponent(v, AsComponent(r.Map(AsObject(p))));
      return;
    // Neither kind points at a scene object, so there is nothing to map.
    case FieldCodec::Kind::Enum:
    case FieldCodec::Kind::AssetRef:
      return;
  }
}

Json FieldInfo::Write(const void* obj) const { return WriteValue(*codec, In(obj)); }

// A ranged field checks the numbers it is given (a number, or the numbers of a vector or
// list) before they reach the field, so a refused value leaves it as it was.
static void CheckRange(const FieldInfo& f, const Json& j, ReadContext& c) {
  auto check = [&](const Json& n) {
    // Null, texts and nested values pass through here, and ReadValue then judges them.
    if (!n.is_number()) return;  // the codec says what it expected
    const double d = n.get<double>();
    // Ends given as floats (0.001f) are met by the same number written in a file.
    const auto fd = static_cast<float>(d);
    // A minimum of 0.001f is held as 0.00100000004749..., so the 0.001 of a file is below it as a
    // double but equal to it as a float. Each end therefore accepts a number that passes in either
    // precision.
    if ((d >= f.min || fd >= static_cast<float>(f.min)) && (d <= f.max || fd <= static_cast<float>(f.max))) return;
    // With the unit "m" the message reads like "7 is outside 0..5 m".
    std::string range = NumberText(f.min) + ".." + NumberText(f.max);
    if (!f.unit.empty()) range += " " + f.unit;
    c.Fail(ShownJson(n) + " is outside " + range);
  };
  if (j.is_array()) {
    for (const Json& n : j) check(n);
  } else {
    check(j);
  }
}

void FieldInfo::Read(void* obj, const Json& j, ReadContext& c) const {
  // The check must stay ahead of ReadValue, which writes to the object.
  if (ranged) CheckRange(*this, j, c);
  ReadValue(*codec, In(obj), j, c);
}

// ---- records and components ------------------------------------------------------------

void ReadFields(const TypeInfo& type, void* obj, const Json& fields, ReadContext& c) {
  if (!fields.is_object()) c.Fail("expected the fields as a JSON object");
  // Builds dotted paths for messages: the key "gears" inside "engine" becomes "engine.gears", and
  // a list below it adds its index, as in "engine.gears[2]". At the top level the base is empty
  // and the key stands alone.
  const std::string base = c.field;
  for (auto& [key, value] : fields.items()) {
    c.field = base.empty() ? key : base + "." + key;
    const FieldInfo* f = type.FindField(key);
    // An unknown key is an error, not skipped, so a misspelled field name can't pass unnoticed. A
    // type without a name is called "the record" in the message.
    if (!f) c.Fail("unknown field of " + (type.name.empty() ? std::string("the record") : type.name));
    // Fields are set one at a time, so those before a failing one already hold their new values.
    f->Read(obj, value, c);
  }
  c.field = base;
}

// Writes every field, including those still at their defaults, under the names that ReadFields
// looks up.
Json WriteFields(const TypeInfo& type, const void* obj) {
  Json j = Json::object();
  for (auto& f : type.fields) j[f.name] = f.Write(obj);
  return j;
}

}  // namespace kc
