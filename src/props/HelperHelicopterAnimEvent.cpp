/*
 * Keeps no state of its own: each event looks up the helicopter component afresh through
 * HelicopterCore and calls it directly.
 */
#include "props/HelperHelicopterAnimEvent.h"

#include "props/HelperHelicopter.h"

namespace kc {

namespace {
// Null when the reference is empty or its object has no HelperHelicopter; both callers then drop
// the event silently.
HelperHelicopter* Core(const EntityRef& core) {
  Entity* e = core.get();
  return e ? e->GetComponent<HelperHelicopter>() : nullptr;
}
}  // namespace

void HelperHelicopterAnimEvent::Describe(Schema<HelperHelicopterAnimEvent>& s) {
  s.Field("HelicopterCore", &HelperHelicopterAnimEvent::HelicopterCore);
  s.Op("CallTeleport", &HelperHelicopterAnimEvent::CallTeleport);
  s.Op("CallReactive", &HelperHelicopterAnimEvent::CallReactive);
}
KC_COMPONENT(HelperHelicopterAnimEvent);

void HelperHelicopterAnimEvent::CallTeleport() {
  if (HelperHelicopter* h = Core(HelicopterCore)) h->TeleportCar();
}

void HelperHelicopterAnimEvent::CallReactive() {
  if (HelperHelicopter* h = Core(HelicopterCore)) h->Reactive();
}

}  // namespace kc
