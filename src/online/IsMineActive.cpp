/*
 * Waits until Start, asks the network view on its own object whether this peer owns the car, and
 * only then changes anything. Objects are switched through entity references, while components are
 * found by type name in the registry, so none of their headers is needed here.
 */
#include "online/IsMineActive.h"

#include "platform/core/World.h"
#include "platform/net/NetworkView.h"

namespace kc {

// Named, not included: several of them come from modules built beside this one; a type
// the program does not have is passed over.
const char* const IsMineActive::kOwnerComponents[7] = {
    "TimeReaActivator", "OverheatSmoke",   "FloatObjectScript",    "VehicleDashboard",
    "RedBrakeRotor",    "CarCameraConfig", "TravelDistanceAndDirt"};

void IsMineActive::Describe(Schema<IsMineActive>& s) {
  s.Field("PinkArrow", &IsMineActive::PinkArrow);
  s.Field("CarProjectors", &IsMineActive::CarProjectors);
  s.Field("CarExhaust", &IsMineActive::CarExhaust);
  s.Field("CarCoolingFan", &IsMineActive::CarCoolingFan);
  s.Field("GPS", &IsMineActive::GPS);
  s.Field("TravelDistanceSctipt", &IsMineActive::TravelDistanceSctipt);
  s.Field("CarDamageStatus", &IsMineActive::CarDamageStatus);
}
KC_COMPONENT(IsMineActive);

void IsMineActive::Start() {
  PV = GetComponent<NetworkView>();
  const NetworkView* view = PV.get();
  // A car without a view is treated like another peer's car and keeps the template's state.
  if (!view || !view->IsMine()) return;
  for (const EntityRef* r : {&CarProjectors, &CarExhaust, &CarCoolingFan, &GPS})
    if (Entity* e = r->get()) e->SetActive(true);
  if (Entity* arrow = PinkArrow.get()) arrow->SetActive(false);
  for (const char* name : kOwnerComponents) {
    // A name the registry does not know is skipped without a log line.
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    if (!type) continue;
    // Looks only at this object's own components, not at its children. It enables each match, so
    // two components of one type are both switched on.
    for (const auto& c : entity().components())
      if (!c->destroyQueued() && type->isInstance(c.get())) c->SetEnabled(true);
  }
}

}  // namespace kc
