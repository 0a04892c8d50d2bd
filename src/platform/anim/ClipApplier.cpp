/*
 * Samples each track of a clip at one time and writes the results in three stages. Component
 * fields and registered writers are written while the tracks are walked, gathered transform values
 * follow, and activation changes come last. Resolve turns a track's path and component name into a
 * Binding kept per clip, so names are not looked up again while the target lives. A binding marked
 * broken is skipped on later calls. SendEvents stands apart from this and uses none of the
 * bindings.
 */
#include "platform/anim/ClipApplier.h"

#include <cmath>

#include "platform/anim/ClipPropertyWriters.h"
#include "platform/core/Entity.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"

namespace kc {

namespace {

// Field values written by a clip name no other entity.
struct ClipReadContext : ReadContext {
  using ReadContext::ReadContext;
  Entity* FindEntity(std::string_view) override { return nullptr; }
};

// The field's type decides before the track's width does, so a bool or int field uses only the
// first value. An int rounds to nearest with halves away from zero: 1.5 gives 2 and -0.5 gives -1.
// Otherwise width 1 gives a plain number and width 3 an array of three.
Json FieldValue(const ClipTrack& t, const std::array<float, 4>& v, const FieldInfo& f) {
  if (f.typeName == "bool") return v[0] != 0;
  if (f.typeName == "int") return static_cast<int>(std::lround(v[0]));
  if (t.width == 1) return FloatJson(v[0]);
  Json a = Json::array();
  for (int i = 0; i < t.width; ++i) a.push_back(FloatJson(v[i]));
  return a;
}

// Transform values gathered per entity, so per-axis curves combine into one write.
struct Pending {
  Entity* entity = nullptr;
  EntityRef ref;        // for the activation pass, which runs hooks
  Vec3 values[3]{};     // position, Euler rotation, scale
  unsigned masks[3]{};  // which axes of each were animated
  int active = -1;      // -1: not animated
};

// Finds the entity's entry by linear search or appends an empty one. The reference points into the
// vector, so it holds only until the next call that appends; use it at once.
Pending& PendingFor(std::vector<Pending>& list, Entity* e) {
  for (Pending& p : list)
    if (p.entity == e) return p;
  list.push_back({});
  list.back().entity = e;
  list.back().ref = EntityRef(e);
  return list.back();
}

// Bit i of the mask stands for axis i. With mask 2, current (1, 2, 3) and an animated y of 5, the
// result is (1, 5, 3).
Vec3 Merge(const Vec3& current, const Vec3& animated, unsigned mask) {
  Vec3 out = current;
  for (int i = 0; i < 3; ++i)
    if (mask & (1u << i)) out[i] = animated[i];
  return out;
}

}  // namespace

// Bindings run parallel to clip.tracks by index, and the clip's address is the key. A different
// track count throws away the whole list, broken marks included.
std::vector<ClipApplier::Binding>& ClipApplier::BindingsFor(const AnimationClip& clip) {
  auto& list = bindings_[&clip];
  if (list.size() != clip.tracks.size()) list.assign(clip.tracks.size(), Binding{});
  return list;
}

Entity* ClipApplier::Resolve(Entity& root, const AnimationClip& clip, const ClipTrack& track, Binding& b) {
  if (b.broken) return nullptr;
  if (Entity* e = b.target.get()) return e;
  Log& log = root.world().log();
  // The type or writer is looked up once and kept, even while the target entity is missing. A
  // component type wins over a writer registered under the same name.
  if (track.property == ClipProperty::Field && !b.type && !b.writer) {
    b.type = TypeRegistry::Instance().Find(track.component);
    // A known type that is no component counts as not found, which gives a registered writer its
    // chance.
    if (b.type && !b.type->isComponent) b.type = nullptr;
    if (!b.type) b.writer = ClipPropertyWriters::Instance().Find(track.component);
    if (!b.type && !b.writer) {
      log.Warning(EntityPathOf(&root) + ": clip \"" + clip.name + "\" animates \"" + track.propertyName +
                  "\", but there is no component type \"" + track.component + "\"");
      b.broken = true;
      return nullptr;
    }
    if (b.type) b.field = b.type->FindField(track.field);
    if (b.type && !b.field) {
      log.Warning(EntityPathOf(&root) + ": clip \"" + clip.name + "\" animates \"" + track.propertyName +
                  "\", but " + track.component + " has no field \"" + track.field + "\"");
      b.broken = true;
      return nullptr;
    }
  }
  Entity* e = track.path.empty() ? &root : root.Find(track.path);
  if (!e) {
    // A missing entity does not mark the binding broken, because it may appear later. Only the
    // warning is limited to once; the search runs again on each Apply.
    if (!b.warnedMissing)
      log.Warning(EntityPathOf(&root) + ": clip \"" + clip.name + "\" animates \"" + track.path +
                  "\", which is not there");
    b.warnedMissing = true;
    return nullptr;
  }
  b.target = EntityRef(e);
  return e;
}

void ClipApplier::Apply(Entity& root, const AnimationClip& clip, float t) {
  std::vector<Binding>& bindings = BindingsFor(clip);
  std::vector<Pending> pending;
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const ClipTrack& track = clip.tracks[i];
    Binding& b = bindings[i];
    Entity* e = Resolve(root, clip, track, b);
    if (!e) continue;
    std::array<float, 4> v = track.Evaluate(t);
    switch (track.property) {
      case ClipProperty::Position:
      case ClipProperty::Rotation:
      case ClipProperty::Scale: {
        Pending& p = PendingFor(pending, e);
        int which = track.property == ClipProperty::Position   ? 0
                    : track.property == ClipProperty::Rotation ? 1
                                                               : 2;
        // A negative axis means the track carries the whole vector, so all three bits are set (1 +
        // 2 + 4 = 7). A track for axis 1 sets only bit value 2, and tracks for other axes add
        // theirs to the same entry.
        if (track.axis < 0) {
          p.values[which] = Vec3(v[0], v[1], v[2]);
          p.masks[which] = 7;
        } else {
          p.values[which][track.axis] = v[0];
          p.masks[which] |= 1u << track.axis;
        }
        break;
      }
      case ClipProperty::Active:
        PendingFor(pending, e).active = v[0] != 0 ? 1 : 0;
        break;
      case ClipProperty::Field: {
        if (b.writer) {
          std::string why;
          if (!(*b.writer)(*e, track.field, v, track.width, why)) {
            root.world().log().Warning(EntityPathOf(&root) + ": clip \"" + clip.name + "\" cannot write \"" +
                                       track.propertyName + "\": " + why);
            // Marking the binding broken keeps a failing track from repeating its warning on each
            // Apply.
            b.broken = true;
          }
          break;
        }
        Component* c = e->GetComponent(*b.type);
        if (!c) continue;  // the component may come later
        ClipReadContext ctx(root.world());
        ctx.file = "clip " + clip.name;
        ctx.entity = e->name();
        ctx.field = track.propertyName;
        try {
          b.field->Read(b.type->fromComponent(c), FieldValue(track, v, *b.field), ctx);
        } catch (const std::exception& ex) {
          root.world().log().Warning(EntityPathOf(&root) + ": clip \"" + clip.name + "\" cannot write \"" +
                                     track.propertyName + "\": " + ex.what());
          b.broken = true;
        }
        break;
      }
    }
  }
  for (Pending& p : pending) {
    Transform& tr = p.entity->transform();
    if (p.masks[0]) tr.SetLocalPosition(Merge(tr.localPosition(), p.values[0], p.masks[0]));
    // When all three angles are animated they are written as given. The current angles are read
    // back only to fill in axes that no track drives.
    if (p.masks[1])
      tr.SetLocalEulerAngles(p.masks[1] == 7 ? p.values[1]
                                             : Merge(tr.localEulerAngles(), p.values[1], p.masks[1]));
    if (p.masks[2]) tr.SetLocalScale(Merge(tr.localScale(), p.values[2], p.masks[2]));
  }
  // Activation last: it runs hooks, which may change the tree.
  for (Pending& p : pending) {
    if (p.active < 0) continue;
    // The reference is read again here because a hook run by an earlier SetActive may have
    // destroyed this entity. Comparing with activeSelf skips entities already in the wanted state.
    Entity* e = p.ref.get();
    if (e && e->activeSelf() != (p.active == 1)) e->SetActive(p.active == 1);
  }
}

void ClipApplier::SendEvents(Entity& root, const std::vector<const ClipEvent*>& events) {
  if (events.empty()) return;
  // Held as a reference and fetched anew for each event, since the operations called may destroy
  // the entity.
  EntityRef self(&root);
  for (const ClipEvent* e : events) {
    Entity* r = self.get();
    // An event may switch off or destroy the animated entity; the rest are dropped then.
    if (!r || !r->ActiveInHierarchy() || r->destroyQueued()) return;
    bool received = false;
    for (Component* c : ComponentsOf(r)) {
      if (!c->type() || !c->type()->FindOp(e->function)) continue;
      received = true;
      r->world().CallOperation(*c, e->function, e->arg);
    }
    if (!received)
      r->world().log().Warning(EntityPathOf(r) + ": animation event \"" + e->function + "\" has no receiver");
  }
}

}  // namespace kc
