/*
 * Raises events in two passes, first the operations bound by name, then the listeners added by
 * code, and reads and writes the bindings as JSON. Invoke looks up each binding's target and
 * component anew, logs what it can't find and goes on with the next binding. Reading checks type
 * and operation names up front, so a misspelled one fails while the data loads and not when the
 * event fires. Listeners never reach the JSON.
 */
#include "platform/core/Event.h"

#include "platform/core/JsonCodec.h"

#include "platform/core/World.h"

namespace kc {

int Event::AddListener(Object* owner, Listener fn) {
  // The owner is kept as a world and an id, not as a pointer, so Invoke can ask whether it still
  // exists. A null owner leaves world null, which Invoke takes as "always run".
  Entry e{nextId_++, owner ? &owner->world() : nullptr, owner ? owner->id() : ObjectId{}, std::move(fn)};
  listeners_.push_back(std::move(e));
  return listeners_.back().id;
}

void Event::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void Event::RemoveAllListeners() { listeners_.clear(); }

void Event::Invoke(World& world, const Value& arg) const {
  // Copies: a handler may change the bindings or listeners (or destroy the event's owner).
  auto bindings_copy = bindings;
  for (const Binding& b : bindings_copy) {
    Entity* target = b.target.get();
    if (!target) {
      world.log().Warning("event binding " + (b.type.empty() ? b.op : b.type + "." + b.op) + ": its target is gone");
      continue;
    }
    const Value& a = b.dynamic ? arg : b.arg;
    if (b.type.empty()) {
      if (b.op == "SetActive") {
        Value v;
        // An argument that can't become a bool leaves the entity as it is, with no log line from
        // here.
        if (ConvertValue(a, ArgKind::Bool, v)) target->SetActive(std::get<bool>(v));
      } else {
        world.log().Error("event binding: entities have no operation \"" + b.op + "\"");
      }
      continue;
    }
    Component* c = target->GetComponent(b.type);
    if (!c) {
      world.log().Warning("event binding " + b.type + "." + b.op + ": " + EntityPathOf(target) + " has no " + b.type);
      continue;
    }
    world.CallOperation(*c, b.op, a);
  }
  // Copied after the bindings have run: a listener that a bound operation adds here runs in this
  // same call, one added by another listener waits for the next.
  auto listeners_copy = listeners_;
  for (const Entry& e : listeners_copy) {
    if (e.world && !e.world->Resolve(e.owner)) continue;
    try {
      e.fn(arg);
    } catch (const std::exception& ex) {
      world.log().Error(std::string("event listener failed: ") + ex.what());
    }
  }
}

static Value JsonToValue(const Json& j, ReadContext& c) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return j.get<bool>();
  // Must come before is_number, which is true for integers as well: 3 becomes an int, 3.0 a float.
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  if (j.is_array()) {
    Color col;
    ReadJsonValue(j, col, c);
    return col;
  }
  c.Fail("an event argument is an int, float, text, bool or colour");
}

static Json ValueToJson(const Value& v) {
  // The cases follow the order of Value's alternatives, with 0 the empty value, which falls to
  // default. Reordering Value means changing this switch and the index test in WriteEvent.
  switch (v.index()) {
    case 1: return std::get<int>(v);
    case 2: return std::get<float>(v);
    case 3: return std::get<std::string>(v);
    case 4: return std::get<bool>(v);
    case 5: return WriteJsonValue<Color>(std::get<Color>(v));
    default: return nullptr;
  }
}

static void ReadEvent(const Json& j, Event& v, ReadContext& c) {
  if (!j.is_array()) c.Fail("expected an event: a list of {\"target\": \"#id\", \"call\": \"Type.Operation\"}");
  Event out;
  const std::string base = c.field;
  for (size_t i = 0; i < j.size(); ++i) {
    c.field = base + "[" + std::to_string(i) + "]";
    const Json& b = j[i];
    if (!b.is_object() || !b.contains("call") || !b["call"].is_string())
      c.Fail("a binding is {\"target\": \"#id\", \"call\": \"Type.Operation\", \"arg\": ...}");
    Event::Binding bind;
    ReadJsonValue(b.value("target", Json()), bind.target, c);
    if (!bind.target) c.Fail("a binding needs a target");
    std::string call = b["call"].get<std::string>();
    size_t dot = call.find('.');
    // "CarSelector.Next" splits at its first dot into type "CarSelector" and op "Next". A call
    // without a dot is the entity's own operation, and the empty type is what tells Invoke so.
    if (dot == std::string::npos) {
      bind.op = call;
      if (call != "SetActive") c.Fail("unknown entity operation \"" + call + "\" (write \"Type.Operation\")");
    } else {
      bind.type = call.substr(0, dot);
      bind.op = call.substr(dot + 1);
      const TypeInfo* t = TypeRegistry::Instance().Find(bind.type);
      if (!t) c.Fail("unknown component type \"" + bind.type + "\"");
      if (!t->FindOp(bind.op)) c.Fail(bind.type + " has no operation \"" + bind.op + "\"");
    }
    if (b.contains("arg")) bind.arg = JsonToValue(b["arg"], c);
    bind.dynamic = b.value("dynamic", false);
    out.bindings.push_back(std::move(bind));
  }
  c.field = base;
  // Event declares copy assignment only, so this replaces the bindings and keeps the listeners
  // already added to v.
  v = std::move(out);
}

static Json WriteEvent(const Event& v) {
  Json a = Json::array();
  for (auto& b : v.bindings) {
    Json o{{"target", WriteJsonValue<EntityRef>(b.target)}, {"call", b.type.empty() ? b.op : b.type + "." + b.op}};
    if (b.arg.index() != 0) o["arg"] = ValueToJson(b.arg);
    if (b.dynamic) o["dynamic"] = true;
    a.push_back(std::move(o));
  }
  return a;
}

// Only the target refers to a scene object; type and op are names and hold for the mapped entity
// too.
static void RemapEvent(Event& e, const RemapContext& r) {
  for (auto& b : e.bindings)
    if (Entity* t = b.target.get()) b.target = EntityRef(AsEntity(r.Map(AsObject(t))));
}

const FieldCodec& CodecFor<Event>::Get() {
  static const FieldCodec codec = LeafCodec<Event, &ReadEvent, &WriteEvent, &RemapEvent>("event");
  return codec;
}

}  // namespace kc
