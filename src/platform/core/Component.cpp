/*
 * Ties a component to its entity and its world. The live state depends on enabled_, on the
 * entity's activity and on pending destruction, while routines and delayed calls go to the world's
 * scheduler with this component as their owner.
 */
#include "platform/core/Component.h"

#include "platform/core/RoutineScheduler.h"
#include "platform/core/World.h"

namespace kc {

Component::~Component() = default;

Transform& Component::transform() const { return entity_->transform(); }

const std::string& Component::typeName() const {
  static const std::string kUnregistered = "(unregistered component)";
  return type_ ? type_->name : kUnregistered;
}

// The flag is stored before the early return, so a change made while the entity is inactive,
// dormant or not yet set is kept although nothing is switched now. Testing live_ keeps the
// component from entering or leaving the live state twice.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!entity_ || entity_->dormant_ || !entity_->activeInHierarchy_ || destroyQueued_) return;
  if (on && !live_) world().ComponentBecameLive(this);
  else if (!on && live_) world().ComponentStopsLive(this);
}

RoutineHandle Component::StartRoutine(Routine r) { return world().routines().Start(*this, std::move(r)); }
void Component::StopRoutine(RoutineHandle h) { world().routines().Stop(h); }
void Component::StopAllRoutines() { world().routines().StopAll(*this); }
void Component::Invoke(std::string_view op, float seconds) { world().routines().Invoke(*this, op, seconds); }
bool Component::IsInvoking(std::string_view op) const { return world().routines().IsInvoking(*this, op); }
void Component::CancelInvoke() { world().routines().CancelInvoke(*this); }
void Component::CancelInvoke(std::string_view op) { world().routines().CancelInvoke(*this, op); }
const Time& Component::time() const { return world().time(); }

namespace detail {
void StartRoutineFromOp(Component* owner, Routine&& r) { owner->StartRoutine(std::move(r)); }
}  // namespace detail

}  // namespace kc
