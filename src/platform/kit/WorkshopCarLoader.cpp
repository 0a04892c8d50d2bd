#include "platform/kit/WorkshopCarLoader.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {

void WorkshopCarLoader::Describe(Schema<WorkshopCarLoader>& s) {
  s.Field("CarNumber", &WorkshopCarLoader::CarNumber);
  s.Field("Limits", &WorkshopCarLoader::Limits);
}
KC_COMPONENT(WorkshopCarLoader);

void WorkshopCarLoader::OnCreate() {
  VehicleController* car = entity().GetComponent<VehicleController>();
  if (!car) {
    world().log().Warning("WorkshopCarLoader on " + EntityPathOf(&entity()) +
                          ": no vehicle controller; the workshop's upgrades and alignment are not fitted");
    return;
  }
  levels_ = LoadUpgrades(world(), CarNumber);
  ApplyUpgrades(*car, entity().GetComponent<Rigidbody>(), EffectsOf(levels_));

  alignment_ = LoadAlignment(world(), CarNumber, Limits);
  const Alignment& a = alignment_;
  for (VehicleWheel& w : car->wheels) {
    Entity* we = w.wheel.get();
    if (!we) continue;
    Transform& t = we->transform();
    Vec3 p = t.localPosition();
    // Out (or in) by the track offset; up in the body by the lowering. A bigger wheel
    // keeps its centre where it was in the body, so it lifts the car by its extra radius.
    p.x += (p.x < 0 ? -1.0f : 1.0f) * a.track;
    p.y -= a.rideHeight;
    t.SetLocalPosition(p);
    t.SetLocalScale(t.localScale() * a.wheelSize);
    w.radius *= a.wheelSize;
    w.camber = a.camber;
  }
}

}  // namespace kc
