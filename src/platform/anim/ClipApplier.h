// Writes an AnimationClip's values at a time onto an animated entity and its children, and
// sends the clip's events to the components of the animated entity. Keeps the resolved
// targets of each clip it has seen; a target that is missing is looked for again each time
// (and reported once).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPropertyWriters.h"
#include "platform/core/Ref.h"

namespace kc {

class Entity;
struct TypeInfo;
struct FieldInfo;

class ClipApplier {
 public:
  // Applies every track of the clip at clip time t (seconds) below root.
  void Apply(Entity& root, const AnimationClip& clip, float t);
  // Calls each event's operation on every component of root that has one of that name.
  static void SendEvents(Entity& root, const std::vector<const ClipEvent*>& events);
  // Forgets resolved targets (the tree changed in a way a path may now mean another entity).
  void Clear() { bindings_.clear(); }

 private:
  struct Binding {
    EntityRef target;
    const TypeInfo* type = nullptr;              // Field tracks
    const FieldInfo* field = nullptr;            // Field tracks
    const ClipPropertyWriter* writer = nullptr;  // a registered writer instead of a field
    bool broken = false;                         // cannot ever work (unknown type or field, bad value)
    bool warnedMissing = false;
  };
  std::vector<Binding>& BindingsFor(const AnimationClip& clip);
  Entity* Resolve(Entity& root, const AnimationClip& clip, const ClipTrack& track, Binding& b);

  std::unordered_map<const AnimationClip*, std::vector<Binding>> bindings_;
};

}  // namespace kc
