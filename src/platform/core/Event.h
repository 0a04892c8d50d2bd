// An event that buttons, sliders, input fields and pickers raise: a list of operations
// bound by name in the scene ("CarSelector.Next" on an entity, with an optional fixed
// argument, or the event's own argument when dynamic), plus listeners added by code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Schema.h"
#include "platform/core/Value.h"

namespace kc {

class Event {
 public:
  struct Binding {
    EntityRef target;
    std::string type;  // component type; empty for the entity's own operations (SetActive)
    std::string op;
    Value arg;             // the fixed argument; ignored when dynamic
    bool dynamic = false;  // pass the event's argument instead
  };
  using Listener = std::function<void(const Value&)>;

  std::vector<Binding> bindings;

  // A listener runs only while its owner still exists (null owner: always).
  int AddListener(Object* owner, Listener fn);
  void RemoveListener(int id);
  void RemoveAllListeners();
  size_t listenerCount() const { return listeners_.size(); }

  // Runs the bound operations in order, then the listeners. world is needed to run the
  // bindings and to log a binding whose target or operation is gone.
  void Invoke(World& world, const Value& arg = {}) const;

  // Copies keep the bindings; listeners belong to the original.
  Event() = default;
  Event(const Event& o) : bindings(o.bindings) {}
  Event& operator=(const Event& o) {
    bindings = o.bindings;
    return *this;
  }

 private:
  struct Entry {
    int id;
    World* world;
    ObjectId owner;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

// [{"target": "#id", "call": "Type.Operation", "arg": 3}, {"target": "#p", "call": "SetActive",
// "arg": false}, {"target": "#id", "call": "Type.Operation", "dynamic": true}]
KC_DECLARE_LEAF_CODEC(Event);

}  // namespace kc
