/*
 * Turns the places and types of the component schema into text and back into lookups. Error
 * locations and entity paths are built on demand from names, while the registry owns each TypeInfo
 * and indexes it by name and by C++ type. Types have to be registered before a lookup can find
 * them; a failed lookup gives null rather than throwing.
 */
#include "platform/core/Schema.h"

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

// ---- paths and lookups -----------------------------------------------------------------

std::string EntityPathOf(const Entity* e) {
  if (!e) return "(none)";
  std::string path;
  for (const Entity* cur = e; cur; cur = cur->parent()) {
    // The path grows from the leaf up, each ancestor put in front. The first of several namesakes
    // stays bare: three "Wheel" children of a root "Car" give "/Car/Wheel", "/Car/Wheel[1]" and
    // "/Car/Wheel[2]". Removing or reordering siblings therefore changes paths.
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

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  // Both maps keep this raw pointer; it stays valid when types_ grows, since only the unique_ptrs
  // move. A repeated name or type points its map at the newer entry, while All() still lists both.
  const TypeInfo* p = info.get();
  types_.push_back(std::move(info));
  byName_[p->name] = p;
  byType_[p->type] = p;
  return *p;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

// First match in declaration order, inherited fields included; the pointer goes into the vector,
// so adding fields can invalidate it.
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

}  // namespace kc
