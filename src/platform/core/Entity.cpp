/*
 * Keeps a scene object's own flags and component list, and leaves life-cycle work to its World.
 * While an entity is dormant its changes are only recorded; after that, SetActive and Attach tell
 * the World at once. Path lookups go through the Transform tree, and component lookups pass over
 * components queued for destruction.
 */
#include "platform/core/Entity.h"

#include "platform/core/World.h"

namespace kc {

Entity::Entity(std::string name) : name_(std::move(name)) {}
Entity::~Entity() = default;

void Entity::SetLayer(int l) {
  if (l < 0 || l > 31) {
    world().log().Warning("layer " + std::to_string(l) + " of \"" + name_ + "\" is out of range 0..31");
    return;
  }
  layer_ = l;
}

void Entity::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  if (!dormant_) world().HierarchyChanged(this);
}

Entity* Entity::parent() const { return transform_.parent() ? &transform_.parent()->entity() : nullptr; }

Entity& Entity::Root() { return transform_.root().entity(); }

Entity* Entity::Find(std::string_view path) const {
  Transform* t = transform_.Find(path);
  return t ? &t->entity() : nullptr;
}

Component* Entity::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  return Attach(type.create(), &type);
}

Component* Entity::Attach(std::unique_ptr<Component> c, const TypeInfo* type) {
  Component* p = c.get();
  p->entity_ = this;
  p->type_ = type;
  world().Register(p);
  components_.push_back(std::move(c));
  if (!dormant_ && activeInHierarchy_) {
    world().CreateHooks(p);
    // CreateHooks may change the component or the entity's active state, so activeInHierarchy_ is
    // tested a second time here, and a component that is already live is not announced twice.
    if (p->enabled_ && !p->live_ && activeInHierarchy_ && !p->destroyQueued_) world().ComponentBecameLive(p);
  }
  return p;
}

Component* Entity::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (!c->destroyQueued_ && type.isInstance && type.isInstance(c.get())) return c.get();
  return nullptr;
}

Component* Entity::GetComponent(std::string_view typeName) const {
  const TypeInfo* t = TypeRegistry::Instance().Find(typeName);
  return t ? GetComponent(*t) : nullptr;
}

}  // namespace kc
