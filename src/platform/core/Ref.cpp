/*
 * Looks references up through their World by id, and converts between objects, entities and
 * components where the full types are known.
 */
#include "platform/core/Ref.h"

#include "platform/core/World.h"

namespace kc {

Object* ResolveObject(const World* world, ObjectId id) { return world ? world->Resolve(id) : nullptr; }
Object* AsObject(Entity* e) { return e; }
Object* AsObject(Component* c) { return c; }
Entity* AsEntity(Object* o) { return dynamic_cast<Entity*>(o); }
Component* AsComponent(Object* o) { return dynamic_cast<Component*>(o); }

EntityRef::EntityRef(Entity* e) {
  if (e) {
    world_ = &e->world();
    id_ = e->id();
  }
}

// The unchecked cast holds because id_ is only ever taken from an Entity.
Entity* EntityRef::get() const { return static_cast<Entity*>(ResolveObject(world_, id_)); }

}  // namespace kc
