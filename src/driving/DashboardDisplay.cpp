/*
 * Copies the readouts that a VehicleDashboard has already worked out into text and image widgets,
 * once per LateUpdate; nothing is calculated here beyond the scaling of the rev gauge.
 */
#include "driving/DashboardDisplay.h"

#include "platform/core/Entity.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleDashboard.h"

namespace kc {

void DashboardDisplay::Describe(Schema<DashboardDisplay>& s) {
  s.Field("Speed", &DashboardDisplay::Speed);
  s.Field("Units", &DashboardDisplay::Units);
  s.Field("Gear", &DashboardDisplay::Gear);
  s.Field("Revs", &DashboardDisplay::Revs);
  s.Field("Fuel", &DashboardDisplay::Fuel);
  s.Field("revsFill", &DashboardDisplay::revsFill);
}
KC_COMPONENT(DashboardDisplay);

// After the dashboard's own LateUpdate (it sits on the same entity, before this one).
void DashboardDisplay::LateUpdate() {
  const VehicleDashboard* d = entity().GetComponent<VehicleDashboard>();
  // Without a dashboard on this entity the widgets keep their last contents.
  if (!d) return;
  if (Text* t = Speed.get()) t->text = d->speedText;
  if (Text* t = Units.get()) t->text = d->unitText;
  if (Text* t = Gear.get()) t->text = d->engineRunning ? d->gearText : "-";
  // With revsFill at 0.75, an rpmFraction of 0.8 fills 0.6 of the image.
  if (Image* i = Revs.get()) i->SetFillAmount(d->rpmFraction * revsFill);
  if (Image* i = Fuel.get()) i->SetFillAmount(d->fuelFraction);
}

}  // namespace kc
