// A scene object: name, tag, layer, own active flag, a Transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"

namespace kc {

class Component;
struct TypeInfo;
class Scene;

class Entity : public Object {
 public:
  explicit Entity(std::string name);
  ~Entity() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l);

  bool activeSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Entity* parent() const;
  // The top of this entity's tree (itself when it has no parent).
  Entity& Root();
  // A descendant by path of names ("Body/Door_L"), inactive ones included.
  Entity* Find(std::string_view path) const;

  Scene* scene() const { return scene_; }
  bool destroyQueued() const { return destroyQueued_; }

  // ---- components ----
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This entity first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This entity first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;
  Component* GetComponent(const TypeInfo& type) const;
  Component* GetComponent(std::string_view typeName) const;

  // Visits this entity and its descendants depth first (children in order). f may change
  // the tree.
  template <class F>
  void ForEachInTree(F&& f, bool includeInactive = true);
  // The same for reading only: f must not add, remove or re-parent entities.
  template <class F>
  void VisitTree(F&& f, bool includeInactive = true) const;

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  friend class SceneManager;
  friend class SceneBuilder;
  Component* Attach(std::unique_ptr<Component> c, const TypeInfo* type);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool created_ = false;   // first activation happened
  bool dormant_ = true;    // still being built (a scene or clone under construction)
  bool destroyQueued_ = false;
  Scene* scene_ = nullptr;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

// ---- template definitions ----

template <class T>
T* Entity::AddComponent() {
  const TypeInfo* type = TypeRegistry::Instance().Find<T>();
  if (type) return static_cast<T*>(AddComponent(*type));
  return static_cast<T*>(Attach(std::make_unique<T>(), nullptr));
}

template <class T>
T* Entity::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyQueued_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyQueued_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class F>
void Entity::ForEachInTree(F&& f, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return;
  f(*this);
  // Copy: f may re-parent or create children.
  std::vector<Transform*> kids = transform_.children();
  for (Transform* t : kids) t->entity().ForEachInTree(f, includeInactive);
}

template <class F>
void Entity::VisitTree(F&& f, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  f(*this);
  for (const Transform* t : transform_.children()) t->entity().VisitTree(f, includeInactive);
}

template <class T>
T* Entity::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* c : transform_.children())
    if (T* t = c->entity().template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Entity::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitTree(
      [&](const Entity& e) {
        for (const auto& c : e.components_)
          if (!c->destroyQueued_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      },
      includeInactive);
  return out;
}

template <class T>
T* Entity::GetComponentInParent() const {
  for (const Entity* e = this; e; e = e->parent())
    if (T* t = e->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return entity_->GetComponent<T>();
}

}  // namespace kc
