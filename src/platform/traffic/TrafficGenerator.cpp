#include "platform/traffic/TrafficGenerator.h"

#include <algorithm>

namespace kc {

void TrafficGenerator::Describe(Schema<TrafficGenerator>& s) {
  s.Field("carTemplates", &TrafficGenerator::carTemplates);
  s.Field("maxCars", &TrafficGenerator::maxCars);
  s.Field("spawnDistance", &TrafficGenerator::spawnDistance).Unit("metres");
  s.Field("despawnDistance", &TrafficGenerator::despawnDistance).Unit("metres");
  s.Op("TrafficOn", &TrafficGenerator::TrafficOn);
  s.Op("TrafficOff", &TrafficGenerator::TrafficOff);
}
KC_COMPONENT(TrafficGenerator);

void TrafficGenerator::OnEnable() { ShowCars(true); }

void TrafficGenerator::OnDisable() { ShowCars(false); }

void TrafficGenerator::OnDestroy() {
  for (const EntityRef& r : cars_)
    if (Entity* e = r.get()) world().Destroy(e);
  cars_.clear();
}

void TrafficGenerator::Adopt(Entity* car) {
  if (!car) return;
  cars_.push_back(car);
  car->SetActive(running());
}

void TrafficGenerator::ShowCars(bool on) {
  std::erase_if(cars_, [](const EntityRef& r) { return !r; });
  for (const EntityRef& r : cars_) r->SetActive(on);
}

}  // namespace kc
