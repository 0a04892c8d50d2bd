// Reflection of component types, written by hand once per type in a static Describe:
//
//   static void Describe(Schema<CarSelector>& s) {
//     s.Field("StartMoney", &CarSelector::StartMoney);
//     s.Op("Next", &CarSelector::Next);
//   }
//
// Fields are the designer data of scenes and prefabs (their defaults are the member
// initialisers); operations are what buttons, animation events, delayed calls, the
// console and remote calls invoke by name. Nothing else is reflected.
#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Gradient.h"
#include "platform/core/Json.h"
#include "platform/core/Ref.h"
#include "platform/core/Types.h"
#include "platform/core/Value.h"

namespace kc {

class Component;
class Entity;
class Routine;
class Event;
class RenderTexture;
struct TypeInfo;
template <class T>
class Schema;

struct SchemaError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Resolves "#id" (inside a scene or prefab file) or "/path" (console) references while
// field values are read, and carries the location for error messages.
class ReadContext {
 public:
  explicit ReadContext(World& w) : world(w) {}
  virtual ~ReadContext() = default;

  World& world;
  std::string file;
  std::string entity;
  std::string field;

  // Null when nothing is found; the caller reports the dangling reference.
  virtual Entity* FindEntity(std::string_view ref) = 0;
  // A component named by its own id ("#sel"); null when the ref names no component.
  virtual Component* FindComponent(std::string_view ref) { (void)ref; return nullptr; }

  std::string Where() const;
  [[noreturn]] void Fail(std::string_view message) const;
};

// Maps originals to copies while an entity tree is cloned, so references inside the tree
// point at the copies and references outside keep their targets.
struct RemapContext {
  std::unordered_map<const Object*, Object*> map;
  Object* Map(Object* o) const {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  }
};

std::string EntityPathOf(const Entity* e);
std::string ComponentTypeNameOf(const Component* c);
Component* FindComponentOfType(Entity* e, const TypeInfo& type);

// A float as JSON in its shortest exact form (0.1f prints as 0.1, not 0.10000000149011612).
Json FloatJson(float f);

// ---- field codecs: how one C++ type reads from and writes to JSON ------------------------

template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
template <class T>
concept HasDescribe = requires(Schema<T>& s) { T::Describe(s); };
template <class T>
concept IsRecord = HasDescribe<T> && !std::is_base_of_v<Component, T>;
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
}  // namespace detail

template <class T>
void RemapValue(T& v, const RemapContext& r);

template <>
struct FieldCodec<int> {
  static void Read(const Json& j, int& v, ReadContext& c);
  static Json Write(const int& v) { return v; }
  static constexpr const char* kName = "int";
};
template <>
struct FieldCodec<float> {
  static void Read(const Json& j, float& v, ReadContext& c);
  static Json Write(const float& v) { return FloatJson(v); }
  static constexpr const char* kName = "float";
};
template <>
struct FieldCodec<double> {
  static void Read(const Json& j, double& v, ReadContext& c);
  static Json Write(const double& v) { return v; }
  static constexpr const char* kName = "float";
};
template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& v, ReadContext& c);
  static Json Write(const bool& v) { return v; }
  static constexpr const char* kName = "bool";
};
template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& v, ReadContext& c);
  static Json Write(const std::string& v) { return v; }
  static constexpr const char* kName = "text";
};
template <>
struct FieldCodec<Vec2> {
  static void Read(const Json& j, Vec2& v, ReadContext& c);
  static Json Write(const Vec2& v);
  static constexpr const char* kName = "2-vector";
};
template <>
struct FieldCodec<Vec3> {
  static void Read(const Json& j, Vec3& v, ReadContext& c);
  static Json Write(const Vec3& v);
  static constexpr const char* kName = "3-vector";
};
template <>
struct FieldCodec<Vec4> {
  static void Read(const Json& j, Vec4& v, ReadContext& c);
  static Json Write(const Vec4& v);
  static constexpr const char* kName = "4-vector";
};
// A rotation is written as Euler degrees [x, y, z], or as a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quat> {
  static void Read(const Json& j, Quat& v, ReadContext& c);
  static Json Write(const Quat& v);
  static constexpr const char* kName = "rotation";
};
// [r, g, b] or [r, g, b, a], or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& v, ReadContext& c);
  static Json Write(const Color& v);
  static constexpr const char* kName = "colour";
};
// {"colors": [[t, r, g, b], ...], "alphas": [[t, a], ...], "mode": "blend"|"fixed"}
template <>
struct FieldCodec<Gradient> {
  static void Read(const Json& j, Gradient& v, ReadContext& c);
  static Json Write(const Gradient& v);
  static constexpr const char* kName = "gradient";
};
// [[t, value, inTangent, outTangent], ...] (tangents optional: 0), or
// {"linear": [t0, v0, t1, v1]}.
template <>
struct FieldCodec<Curve> {
  static void Read(const Json& j, Curve& v, ReadContext& c);
  static Json Write(const Curve& v);
  static constexpr const char* kName = "curve";
};
template <>
struct FieldCodec<EntityRef> {
  static void Read(const Json& j, EntityRef& v, ReadContext& c);
  static Json Write(const EntityRef& v);
  static constexpr const char* kName = "entity";
};

// Reads a component reference: either a component named by its own id (returned), or an
// entity (set in *entity) on which the caller picks the first component of its type.
// Null JSON gives neither.
Component* ReadComponentRefTarget(const Json& j, ReadContext& c, Entity** entity);
std::vector<Component*> ComponentsOf(const Entity* e);

// A component reference: "#componentId", or an entity ("#id", "#id/Child/Path", or a
// console path), which names the first component of the wanted type on it.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, ReadContext& c);
  static Json Write(const Ref<T>& v) {
    T* p = v.get();
    return p ? Json(EntityPathOf(&p->entity())) : Json(nullptr);
  }
  static constexpr const char* kName = "component";
};

std::shared_ptr<Asset> ReadAssetRef(const Json& j, std::type_index type, ReadContext& c);

// An asset reference: "@path/under/assets" or null.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void Read(const Json& j, std::shared_ptr<T>& v, ReadContext& c) {
    v = std::dynamic_pointer_cast<T>(ReadAssetRef(j, typeid(T), c));
  }
  static Json Write(const std::shared_ptr<T>& v) { return v ? Json(v->Describe()) : Json(nullptr); }
  static constexpr const char* kName = "asset";
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, ReadContext& c) {
    if (!j.is_array()) c.Fail(std::string("expected a list of ") + FieldCodec<T>::kName);
    std::vector<T> out(j.size());
    std::string base = c.field;
    for (size_t i = 0; i < j.size(); ++i) {
      c.field = base + "[" + std::to_string(i) + "]";
      FieldCodec<T>::Read(j[i], out[i], c);
    }
    c.field = base;
    v = std::move(out);
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
  static constexpr const char* kName = "list";
};

// Enums are stored as their integer value.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const Json& j, T& v, ReadContext& c) {
    int i = 0;
    FieldCodec<int>::Read(j, i, c);
    v = static_cast<T>(i);
  }
  static Json Write(const T& v) { return static_cast<int>(v); }
  static constexpr const char* kName = "int";
};

// Nested records: any struct with a static Describe that is not a component.
template <class T>
struct FieldCodec<T, std::enable_if_t<detail::IsRecord<T>>> {
  static void Read(const Json& j, T& v, ReadContext& c);
  static Json Write(const T& v);
  static constexpr const char* kName = "record";
};

// ---- type information -------------------------------------------------------------------

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::string unit;  // "seconds", "km/h"... for readers of the schema
  std::function<void(void* obj, const Json&, ReadContext&)> read;
  std::function<Json(const void* obj)> write;
  std::function<void(const void* src, void* dst)> copy;
  std::function<void(void* obj, const RemapContext&)> remap;
};

struct OpInfo {
  std::string name;
  std::vector<ArgKind> params;
  bool remote = false;  // may be called by peers of an online room
  // Arguments already converted to params' kinds.
  std::function<void(void* obj, std::span<const Value> args)> call;
};

enum HookBit : uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookRenderImage = 1u << 3,
  kHookPointerClick = 1u << 4,
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  uint32_t hooks = 0;
  bool isComponent = false;
  std::function<std::unique_ptr<Component>()> create;  // components only
  void* (*fromComponent)(Component*) = nullptr;        // Component* -> T* as void*
  bool (*isInstance)(const Component*) = nullptr;      // is a T or derived from T

  const FieldInfo* FindField(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n) const;
};

// The process-wide registry of component types, filled at start-up by KC_COMPONENT and
// never changed afterwards.
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  template <class T>
  const TypeInfo& RegisterComponent(std::string name);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }
  std::vector<const TypeInfo*> All() const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

inline TypeRegistry& Types() { return TypeRegistry::Instance(); }

// Type information of a record (built on first use, then immutable).
template <class R>
const TypeInfo& RecordType();

// ---- Schema<T>: what Describe writes into ------------------------------------------------

namespace detail {
template <class A>
using Arg = std::remove_cvref_t<A>;

template <class A>
constexpr ArgKind KindFor() {
  using D = Arg<A>;
  if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, Color>) return ArgKind::Color;
  else static_assert(sizeof(D) == 0, "operation arguments are int, float, text, bool or colour");
}

template <class A>
Arg<A> GetArg(const Value& v) {
  return std::get<Arg<A>>(v);
}

void StartRoutineFromOp(Component* owner, Routine&& r);
}  // namespace detail

template <class T>
class Schema {
 public:
  explicit Schema(TypeInfo& info) : info_(info) {}

  class FieldBuilder {
   public:
    explicit FieldBuilder(FieldInfo& f) : f_(f) {}
    FieldBuilder& Unit(std::string u) {
      f_.unit = std::move(u);
      return *this;
    }

   private:
    FieldInfo& f_;
  };

  template <class M, class C>
    requires std::is_base_of_v<C, T>
  FieldBuilder Field(std::string name, M C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldCodec<M>::kName;
    f.read = [member](void* o, const Json& j, ReadContext& c) {
      FieldCodec<M>::Read(j, static_cast<T*>(o)->*member, c);
    };
    f.write = [member](const void* o) { return FieldCodec<M>::Write(static_cast<const T*>(o)->*member); };
    f.copy = [member](const void* s, void* d) {
      static_cast<T*>(d)->*member = static_cast<const T*>(s)->*member;
    };
    f.remap = [member](void* o, const RemapContext& r) { RemapValue(static_cast<T*>(o)->*member, r); };
    info_.fields.push_back(std::move(f));
    return FieldBuilder(info_.fields.back());
  }

  // Takes every field and operation of a described base type.
  template <class B>
    requires std::is_base_of_v<B, T>
  void Inherit() {
    TypeInfo base;
    Schema<B> bs(base);
    B::Describe(bs);
    for (auto& bf : base.fields) {
      FieldInfo f = bf;
      f.read = [r = bf.read](void* o, const Json& j, ReadContext& c) { r(Up<B>(o), j, c); };
      f.write = [w = bf.write](const void* o) { return w(Up<B>(const_cast<void*>(o))); };
      f.copy = [cp = bf.copy](const void* s, void* d) { cp(Up<B>(const_cast<void*>(s)), Up<B>(d)); };
      f.remap = [rm = bf.remap](void* o, const RemapContext& r) { rm(Up<B>(o), r); };
      info_.fields.push_back(std::move(f));
    }
    for (auto& bo : base.ops) {
      OpInfo op = bo;
      op.call = [c = bo.call](void* o, std::span<const Value> a) { c(Up<B>(o), a); };
      info_.ops.push_back(std::move(op));
    }
  }

  // An operation by name, with no argument or with int/float/text/bool/colour arguments.
  // An operation returning a Routine starts it on the component.
  template <class R, class C, class... A>
    requires std::is_base_of_v<C, T>
  void Op(std::string name, R (C::*fn)(A...)) {
    AddOp(std::move(name), fn, false, std::index_sequence_for<A...>{});
  }
  // An operation peers of an online room may call (fixed lists of int and float).
  template <class C, class... A>
    requires std::is_base_of_v<C, T>
  void Remote(std::string name, void (C::*fn)(A...)) {
    static_assert(((detail::KindFor<A>() == ArgKind::Int || detail::KindFor<A>() == ArgKind::Float) && ...),
                  "remote calls carry int and float arguments only");
    AddOp(std::move(name), fn, true, std::index_sequence_for<A...>{});
  }

 private:
  template <class B>
  static void* Up(void* o) {
    return static_cast<B*>(static_cast<T*>(o));
  }

  template <class R, class C, class... A, size_t... I>
  void AddOp(std::string name, R (C::*fn)(A...), bool remote, std::index_sequence<I...>) {
    OpInfo op;
    op.name = std::move(name);
    op.remote = remote;
    op.params = {detail::KindFor<A>()...};
    op.call = [fn](void* o, std::span<const Value> args) {
      T* self = static_cast<T*>(o);
      (void)args;
      if constexpr (std::is_same_v<R, Routine>) {
        detail::StartRoutineFromOp(self, (self->*fn)(detail::GetArg<A>(args[I])...));
      } else {
        (self->*fn)(detail::GetArg<A>(args[I])...);
      }
    };
    info_.ops.push_back(std::move(op));
  }

  TypeInfo& info_;
};

// ---- template definitions ----------------------------------------------------------------

template <class R>
const TypeInfo& RecordType() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.type = typeid(R);
    Schema<R> s(t);
    R::Describe(s);
    return t;
  }();
  return info;
}

Json ReadRecordBegin(const Json& j, ReadContext& c);
void ReadFields(const TypeInfo& type, void* obj, const Json& fields, ReadContext& c);
Json WriteFields(const TypeInfo& type, const void* obj);

template <class T>
void FieldCodec<T, std::enable_if_t<detail::IsRecord<T>>>::Read(const Json& j, T& v, ReadContext& c) {
  if (!j.is_object()) c.Fail("expected a record (a JSON object)");
  ReadFields(RecordType<T>(), &v, j, c);
}

template <class T>
Json FieldCodec<T, std::enable_if_t<detail::IsRecord<T>>>::Write(const T& v) {
  return WriteFields(RecordType<T>(), &v);
}

template <class T>
void FieldCodec<Ref<T>>::Read(const Json& j, Ref<T>& v, ReadContext& c) {
  Entity* entity = nullptr;
  Component* comp = ReadComponentRefTarget(j, c, &entity);
  T* typed = nullptr;
  if (comp) {
    typed = dynamic_cast<T*>(comp);
    if (!typed) c.Fail("the referenced component is not of the field's type");
  } else if (entity) {
    for (Component* k : ComponentsOf(entity))
      if ((typed = dynamic_cast<T*>(k))) break;
    if (!typed) c.Fail("the referenced entity has no component of the field's type");
  }
  v = Ref<T>(typed);
}

void RemapEvent(Event& e, const RemapContext& r);

template <class T>
void RemapValue(T& v, const RemapContext& r) {
  if constexpr (std::is_same_v<T, EntityRef>) {
    if (Entity* e = v.get()) v = EntityRef(AsEntity(r.Map(AsObject(e))));
  } else if constexpr (detail::IsRef<T>::value) {
    if (auto* p = v.get()) {
      Object* mapped = r.Map(AsObject(static_cast<Component*>(p)));
      v = T(static_cast<decltype(p)>(AsComponent(mapped)));
    }
  } else if constexpr (detail::IsVector<T>::value) {
    for (auto& e : v) RemapValue(e, r);
  } else if constexpr (detail::IsRecord<T>) {
    for (const auto& f : RecordType<T>().fields) f.remap(&v, r);
  } else if constexpr (std::is_same_v<T, Event>) {
    RemapEvent(v, r);
  }
}

template <class T>
const TypeInfo& TypeRegistry::RegisterComponent(std::string name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = typeid(T);
  info->isComponent = true;
  info->create = [] { return std::unique_ptr<Component>(new T()); };
  info->fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
  info->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) info->hooks |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    info->hooks |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    info->hooks |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnRenderImage), void (Component::*)(RenderTexture&, RenderTexture&)>)
    info->hooks |= kHookRenderImage;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerClick), void (Component::*)()>)
    info->hooks |= kHookPointerClick;
  if constexpr (detail::HasDescribe<T>) {
    Schema<T> s(*info);
    T::Describe(s);
  }
  const TypeInfo* p = info.get();
  types_.push_back(std::move(info));
  byName_[name] = p;
  byType_[typeid(T)] = p;
  return *p;
}

}  // namespace kc

// Defines the registration of a component type under its class name. Put it in the
// type's .cpp file, inside namespace kc: KC_COMPONENT(CarSelector); the module's
// registration entry point lists it with KC_REGISTER_COMPONENT(CarSelector).
#define KC_COMPONENT(T) \
  void KcRegisterComponent_##T() { ::kc::TypeRegistry::Instance().RegisterComponent<T>(#T); }
