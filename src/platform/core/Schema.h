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
//
// A field is its name, its place in the object (the member pointer, kept as bytes) and
// the codec of its C++ type: one FieldCodec per type for the whole program, which knows
// how to copy the value and how scene files, the console and the network read and write
// it. The codecs' JSON side lives in FieldCodecs.cpp, so this header (and every
// component) compiles without the JSON library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Gradient.h"
#include "platform/core/JsonFwd.h"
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
std::vector<Component*> ComponentsOf(const Entity* e);

// ---- field codecs: one per C++ type of a field ---------------------------------------------

// How the values of one C++ type are copied, read, written and remapped. Leaf types (int,
// float, text, vectors, colours, entity references, events...) read and write themselves;
// the other kinds are generic and described by their parts (a list's element codec, a
// record's fields, an enum's int, the target type of a component or asset reference).
struct FieldCodec {
  enum class Kind : uint8_t { Leaf, List, Record, Enum, ComponentRef, AssetRef };
  Kind kind = Kind::Leaf;
  const char* name = "";  // "int", "list"... for error messages and the schema dump
  bool holdsReferences = false;  // a clone must remap it (entity or component references)
  void (*copy)(const void* src, void* dst) = nullptr;

  // Leaf
  void (*read)(void* v, const Json& j, ReadContext& c) = nullptr;
  Json (*write)(const void* v) = nullptr;
  void (*remap)(void* v, const RemapContext& r) = nullptr;
  // List
  const FieldCodec* element = nullptr;
  size_t (*size)(const void* v) = nullptr;
  void (*resize)(void* v, size_t n) = nullptr;
  void* (*at)(void* v, size_t i) = nullptr;
  void* (*newList)() = nullptr;
  void (*deleteList)(void* v) = nullptr;
  void (*move)(void* src, void* dst) = nullptr;
  // Record
  const TypeInfo* record = nullptr;
  // Enum (stored as its integer value)
  int (*getInt)(const void* v) = nullptr;
  void (*setInt)(void* v, int i) = nullptr;
  // ComponentRef: set returns false when the component is not of the field's type
  Component* (*getComponent)(const void* v) = nullptr;
  bool (*setComponent)(void* v, Component* c) = nullptr;
  // AssetRef
  const std::type_info* assetType = nullptr;
  const Asset* (*getAsset)(const void* v) = nullptr;
  void (*setAsset)(void* v, std::shared_ptr<Asset> a) = nullptr;
};

// The generic side of the codecs (FieldCodecs.cpp).
void ReadValue(const FieldCodec& codec, void* v, const Json& j, ReadContext& c);
Json WriteValue(const FieldCodec& codec, const void* v);
void RemapValue(const FieldCodec& codec, void* v, const RemapContext& r);

// CodecFor<T>::Get() is the codec of T. Leaf types declare theirs beside the type and
// define it with the JSON code (FieldCodecs.cpp for the core's, CullingMask.cpp...).
template <class T, class Enable = void>
struct CodecFor;

#define KC_DECLARE_LEAF_CODEC(T) \
  template <>                    \
  struct CodecFor<T> {           \
    static const FieldCodec& Get(); \
  }

KC_DECLARE_LEAF_CODEC(int);
KC_DECLARE_LEAF_CODEC(float);
KC_DECLARE_LEAF_CODEC(double);
KC_DECLARE_LEAF_CODEC(bool);
KC_DECLARE_LEAF_CODEC(std::string);
KC_DECLARE_LEAF_CODEC(Vec2);
KC_DECLARE_LEAF_CODEC(Vec3);
KC_DECLARE_LEAF_CODEC(Vec4);
// A rotation is written as Euler degrees [x, y, z], or as a quaternion [x, y, z, w].
KC_DECLARE_LEAF_CODEC(Quat);
// [r, g, b] or [r, g, b, a], or "#rrggbb" / "#rrggbbaa".
KC_DECLARE_LEAF_CODEC(Color);
// {"colors": [[t, r, g, b], ...], "alphas": [[t, a], ...], "mode": "blend"|"fixed"}
KC_DECLARE_LEAF_CODEC(Gradient);
// [[t, value, inTangent, outTangent], ...] (tangents optional: 0), or
// {"linear": [t0, v0, t1, v1]}.
KC_DECLARE_LEAF_CODEC(Curve);
// "#id" in a file, a console path, or null.
KC_DECLARE_LEAF_CODEC(EntityRef);

namespace detail {
template <class T>
concept HasDescribe = requires(Schema<T>& s) { T::Describe(s); };
template <class T>
concept IsRecord = HasDescribe<T> && !std::is_base_of_v<Component, T>;

template <class T>
void CopyAs(const void* src, void* dst) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}
}  // namespace detail

template <class E>
struct CodecFor<std::vector<E>> {
  static const FieldCodec& Get() {
    static const FieldCodec codec = [] {
      FieldCodec c;
      c.kind = FieldCodec::Kind::List;
      c.name = "list";
      c.copy = &detail::CopyAs<std::vector<E>>;
      c.element = &CodecFor<E>::Get();
      c.holdsReferences = c.element->holdsReferences;
      c.size = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
      c.resize = [](void* v, size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
      c.at = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
      c.newList = []() -> void* { return new std::vector<E>(); };
      c.deleteList = [](void* v) { delete static_cast<std::vector<E>*>(v); };
      c.move = [](void* src, void* dst) {
        *static_cast<std::vector<E>*>(dst) = std::move(*static_cast<std::vector<E>*>(src));
      };
      return c;
    }();
    return codec;
  }
};

// Enums are stored as their integer value.
template <class T>
struct CodecFor<T, std::enable_if_t<std::is_enum_v<T>>> {
  static const FieldCodec& Get() {
    static const FieldCodec codec = [] {
      FieldCodec c;
      c.kind = FieldCodec::Kind::Enum;
      c.name = "int";
      c.copy = &detail::CopyAs<T>;
      c.getInt = [](const void* v) { return static_cast<int>(*static_cast<const T*>(v)); };
      c.setInt = [](void* v, int i) { *static_cast<T*>(v) = static_cast<T>(i); };
      return c;
    }();
    return codec;
  }
};

// A component reference: "#componentId", or an entity ("#id", "#id/Child/Path", or a
// console path), which names the first component of the wanted type on it.
template <class T>
struct CodecFor<Ref<T>> {
  static const FieldCodec& Get() {
    static const FieldCodec codec = [] {
      FieldCodec c;
      c.kind = FieldCodec::Kind::ComponentRef;
      c.name = "component";
      c.holdsReferences = true;
      c.copy = &detail::CopyAs<Ref<T>>;
      c.getComponent = [](const void* v) -> Component* { return static_cast<const Ref<T>*>(v)->get(); };
      c.setComponent = [](void* v, Component* comp) {
        T* typed = comp ? dynamic_cast<T*>(comp) : nullptr;
        if (comp && !typed) return false;
        *static_cast<Ref<T>*>(v) = Ref<T>(typed);
        return true;
      };
      return c;
    }();
    return codec;
  }
};

// An asset reference: "@path/under/assets" or null.
template <class T>
struct CodecFor<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static const FieldCodec& Get() {
    static const FieldCodec codec = [] {
      FieldCodec c;
      c.kind = FieldCodec::Kind::AssetRef;
      c.name = "asset";
      c.copy = &detail::CopyAs<std::shared_ptr<T>>;
      c.assetType = &typeid(T);
      c.getAsset = [](const void* v) -> const Asset* { return static_cast<const std::shared_ptr<T>*>(v)->get(); };
      c.setAsset = [](void* v, std::shared_ptr<Asset> a) {
        *static_cast<std::shared_ptr<T>*>(v) = std::dynamic_pointer_cast<T>(std::move(a));
      };
      return c;
    }();
    return codec;
  }
};

// Type information of a record (built on first use, then immutable).
template <class R>
const TypeInfo& RecordType();

// Nested records: any struct with a static Describe that is not a component.
template <class T>
struct CodecFor<T, std::enable_if_t<detail::IsRecord<T>>> {
  static const FieldCodec& Get();
};

// ---- type information -------------------------------------------------------------------

// Up-casts from the registered type to the base class that declares an inherited field
// or operation (Schema::Inherit), applied in order.
struct UpCasts {
  static constexpr int kMax = 4;
  void* (*fn[kMax])(void*) = {};
  int count = 0;
  void* Apply(void* o) const {
    for (int i = 0; i < count; ++i) o = fn[i](o);
    return o;
  }
};

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::string unit;  // "seconds", "km/h"... for readers of the schema
  const FieldCodec* codec = nullptr;
  // The values scene files and the console may give a number field (or each number of a
  // vector or list field); others are refused naming the field. Code is not checked.
  bool ranged = false;
  double min = 0, max = 0;

  // The field inside an object of the registered type (its component or record).
  void* In(void* obj) const { return at(up.Apply(obj), member); }
  const void* In(const void* obj) const { return In(const_cast<void*>(obj)); }

  void Read(void* obj, const Json& j, ReadContext& c) const;
  Json Write(const void* obj) const;
  void Copy(const void* src, void* dst) const { codec->copy(In(src), In(dst)); }
  void Remap(void* obj, const RemapContext& r) const {
    if (codec->holdsReferences) RemapValue(*codec, In(obj), r);
  }

  // The member pointer, kept as bytes, and the one function per (type, member type) that
  // applies it.
  alignas(std::max_align_t) unsigned char member[2 * sizeof(void*)] = {};
  void* (*at)(void* obj, const unsigned char* member) = nullptr;
  UpCasts up;
};

struct OpInfo {
  std::string name;
  std::vector<ArgKind> params;
  bool remote = false;  // may be called by peers of an online room
  // Arguments already converted to params' kinds.
  void Call(void* obj, std::span<const Value> args) const { invoke(up.Apply(obj), fn, args); }

  alignas(std::max_align_t) unsigned char fn[2 * sizeof(void*)] = {};
  void (*invoke)(void* obj, const unsigned char* fn, std::span<const Value> args) = nullptr;
  UpCasts up;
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
  std::unique_ptr<Component> (*create)() = nullptr;    // components only
  void* (*fromComponent)(Component*) = nullptr;        // Component* -> T* as void*
  bool (*isInstance)(const Component*) = nullptr;      // is a T or derived from T

  const FieldInfo* FindField(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n) const;
};

// The process-wide registry of component types, filled at start-up by the modules'
// registration entry points and never changed afterwards.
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
  const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

inline TypeRegistry& Types() { return TypeRegistry::Instance(); }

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
const Arg<A>& GetArg(const Value& v) {
  return std::get<Arg<A>>(v);
}

void StartRoutineFromOp(Component* owner, Routine&& r);

template <class T, class M>
void* FieldAt(void* obj, const unsigned char* member) {
  M T::*m;
  std::memcpy(&m, member, sizeof m);
  return &(static_cast<T*>(obj)->*m);
}

// An element of an indexable member: the member pointer, then the element's index.
template <class T, class M>
void* ElementAt(void* obj, const unsigned char* member) {
  M T::*m;
  std::memcpy(&m, member, sizeof m);
  uint32_t index;
  std::memcpy(&index, member + sizeof m, sizeof index);
  return &(static_cast<T*>(obj)->*m)[index];
}

template <class T, class B>
void* UpCast(void* o) {
  return static_cast<B*>(static_cast<T*>(o));
}

template <class T, class R, class... A>
struct OpInvoker {
  using Fn = R (T::*)(A...);
  template <size_t... I>
  static void Run(T* self, Fn fn, std::span<const Value> args, std::index_sequence<I...>) {
    (void)args;
    if constexpr (std::is_same_v<R, Routine>) {
      StartRoutineFromOp(self, (self->*fn)(GetArg<A>(args[I])...));
    } else {
      (self->*fn)(GetArg<A>(args[I])...);
    }
  }
  static void Invoke(void* obj, const unsigned char* bytes, std::span<const Value> args) {
    Fn fn;
    std::memcpy(&fn, bytes, sizeof fn);
    Run(static_cast<T*>(obj), fn, args, std::index_sequence_for<A...>{});
  }
};
}  // namespace detail

template <class T>
class Schema {
 public:
  explicit Schema(TypeInfo& info, UpCasts up = {}) : info_(info), up_(up) {}

  class FieldBuilder {
   public:
    explicit FieldBuilder(FieldInfo& f) : f_(f) {}
    FieldBuilder& Unit(std::string u) {
      f_.unit = std::move(u);
      return *this;
    }
    // The range a scene file or the console may set (both ends included).
    FieldBuilder& Range(double min, double max) {
      f_.ranged = true;
      f_.min = min;
      f_.max = max;
      return *this;
    }

   private:
    FieldInfo& f_;
  };

  template <class M, class C>
    requires std::is_base_of_v<C, T>
  FieldBuilder Field(std::string name, M C::*member) {
    M T::*m = member;
    static_assert(sizeof m <= sizeof(FieldInfo::member), "a member pointer does not fit the field's bytes");
    FieldInfo& f = AddField(std::move(name), CodecFor<M>::Get(), &detail::FieldAt<T, M>);
    std::memcpy(f.member, &m, sizeof m);
    return FieldBuilder(f);
  }

  // A field that is one element of an indexable member (a std::array, or a record with an
  // operator[](size_t)), for a fixed table whose entries scenes know by a name each:
  //   s.Element("HoodSelected", &TuningLoader::parts, 3);
  template <class M, class C>
    requires std::is_base_of_v<C, T>
  FieldBuilder Element(std::string name, M C::*member, size_t index) {
    using E = std::remove_reference_t<decltype(std::declval<M&>()[size_t{}])>;
    M T::*m = member;
    const auto i = static_cast<uint32_t>(index);
    static_assert(sizeof m + sizeof i <= sizeof(FieldInfo::member),
                  "a member pointer and an index do not fit the field's bytes");
    bool inside = i == index;
    if constexpr (requires { std::tuple_size<M>::value; }) inside = inside && index < std::tuple_size<M>::value;
    if (!inside) throw SchemaError("Schema::Element: index " + std::to_string(index) + " is outside " + name);
    FieldInfo& f = AddField(std::move(name), CodecFor<E>::Get(), &detail::ElementAt<T, M>);
    std::memcpy(f.member, &m, sizeof m);
    std::memcpy(f.member + sizeof m, &i, sizeof i);
    return FieldBuilder(f);
  }

  // Takes every field and operation of a described base type.
  template <class B>
    requires std::is_base_of_v<B, T>
  void Inherit() {
    UpCasts up = up_;
    if (up.count == UpCasts::kMax) throw SchemaError("Schema::Inherit: base classes nest too deep");
    up.fn[up.count++] = &detail::UpCast<T, B>;
    Schema<B> base(info_, up);
    B::Describe(base);
  }

  // An operation by name, with no argument or with int/float/text/bool/colour arguments.
  // An operation returning a Routine starts it on the component.
  template <class R, class C, class... A>
    requires std::is_base_of_v<C, T>
  void Op(std::string name, R (C::*fn)(A...)) {
    R (T::*own)(A...) = fn;
    AddOp(std::move(name), own, false);
  }
  // An operation peers of an online room may call (fixed lists of int and float).
  template <class C, class... A>
    requires std::is_base_of_v<C, T>
  void Remote(std::string name, void (C::*fn)(A...)) {
    static_assert(((detail::KindFor<A>() == ArgKind::Int || detail::KindFor<A>() == ArgKind::Float) && ...),
                  "remote calls carry int and float arguments only");
    void (T::*own)(A...) = fn;
    AddOp(std::move(name), own, true);
  }

 private:
  FieldInfo& AddField(std::string name, const FieldCodec& codec, void* (*at)(void*, const unsigned char*)) {
    FieldInfo f;
    f.name = std::move(name);
    f.codec = &codec;
    f.typeName = codec.name;
    f.at = at;
    f.up = up_;
    info_.fields.push_back(std::move(f));
    return info_.fields.back();
  }

  template <class R, class... A>
  void AddOp(std::string name, R (T::*fn)(A...), bool remote) {
    static_assert(sizeof fn <= sizeof(OpInfo::fn), "a member function pointer does not fit the operation's bytes");
    OpInfo op;
    op.name = std::move(name);
    op.remote = remote;
    op.params = {detail::KindFor<A>()...};
    std::memcpy(op.fn, &fn, sizeof fn);
    op.invoke = &detail::OpInvoker<T, R, A...>::Invoke;
    op.up = up_;
    info_.ops.push_back(std::move(op));
  }

  TypeInfo& info_;
  UpCasts up_;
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

template <class T>
const FieldCodec& CodecFor<T, std::enable_if_t<detail::IsRecord<T>>>::Get() {
  static const FieldCodec codec = [] {
    FieldCodec c;
    c.kind = FieldCodec::Kind::Record;
    c.name = "record";
    c.copy = &detail::CopyAs<T>;
    c.record = &RecordType<T>();
    for (const FieldInfo& f : c.record->fields) c.holdsReferences = c.holdsReferences || f.codec->holdsReferences;
    return c;
  }();
  return codec;
}

template <class T>
const TypeInfo& TypeRegistry::RegisterComponent(std::string name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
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
  return Add(std::move(info));
}

}  // namespace kc

// Defines the registration of a component type under its class name. Put it in the
// type's .cpp file, inside namespace kc: KC_COMPONENT(CarSelector); the module's
// registration entry point lists it with KC_REGISTER_COMPONENT(CarSelector).
#define KC_COMPONENT(T) \
  void KcRegisterComponent_##T() { ::kc::TypeRegistry::Instance().RegisterComponent<T>(#T); }
