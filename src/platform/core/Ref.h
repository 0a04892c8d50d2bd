// References to entities and components that read as gone (null) once their target is
// destroyed, instead of dangling. Cheap: a World pointer and a generation-checked id.
#pragma once

#include "platform/core/Object.h"

namespace kc {

class Entity;
class Component;

Object* ResolveObject(const World* world, ObjectId id);
// Conversions usable where Entity and Component are still incomplete types.
Object* AsObject(Entity* e);
Object* AsObject(Component* c);
Entity* AsEntity(Object* o);
Component* AsComponent(Object* o);

class EntityRef {
 public:
  EntityRef() = default;
  EntityRef(std::nullptr_t) {}
  EntityRef(Entity* e);  // NOLINT: a pointer converts to a reference naturally

  Entity* get() const;
  explicit operator bool() const { return get() != nullptr; }
  Entity* operator->() const { return get(); }
  Entity& operator*() const { return *get(); }
  ObjectId id() const { return id_; }
  World* worldPtr() const { return world_; }
  bool operator==(const EntityRef& o) const { return world_ == o.world_ && id_ == o.id_; }

 private:
  World* world_ = nullptr;
  ObjectId id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT
    if (p) {
      world_ = &p->world();
      id_ = p->id();
    }
  }
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& o) : world_(o.worldPtr()), id_(o.id()) {}  // NOLINT

  T* get() const {
    Object* o = ResolveObject(world_, id_);
    return o ? static_cast<T*>(AsComponent(o)) : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  ObjectId id() const { return id_; }
  World* worldPtr() const { return world_; }
  bool operator==(const Ref& o) const { return world_ == o.world_ && id_ == o.id_; }

 private:
  World* world_ = nullptr;
  ObjectId id_;
};

}  // namespace kc
