/*
 * Keeps a changing set of traffic cars around this component's own position. While it is enabled,
 * a routine repeats a pass that destroys cars too far away, then puts at most one new car on a
 * nearby lane and gives it a driver for that lane. The list of cars is shared by all steps:
 * disabling hides them and stops the routine, enabling shows them again, and destroying the
 * component destroys them.
 */
#include "platform/traffic/TrafficGenerator.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/MathUtil.h"
#include "platform/traffic/TrafficCarDriver.h"
#include "platform/traffic/WaypointPath.h"

namespace kc {

namespace {
constexpr int kPlaceTries = 24;      // random places looked at per pass
constexpr float kSpawnLift = 0.15f;  // metres above the lane a new car is put down
constexpr const char* kPlayerTag = "Player";
}  // namespace

void TrafficGenerator::Describe(Schema<TrafficGenerator>& s) {
  s.Field("carTemplates", &TrafficGenerator::carTemplates);
  s.Field("paths", &TrafficGenerator::paths);
  s.Field("maxCars", &TrafficGenerator::maxCars);
  s.Field("spawnDistance", &TrafficGenerator::spawnDistance).Unit("metres");
  s.Field("minSpawnDistance", &TrafficGenerator::minSpawnDistance).Unit("metres");
  s.Field("despawnDistance", &TrafficGenerator::despawnDistance).Unit("metres");
  s.Field("carGap", &TrafficGenerator::carGap).Unit("metres");
  s.Field("checkInterval", &TrafficGenerator::checkInterval).Unit("seconds");
  s.Field("carSpeed", &TrafficGenerator::carSpeed).Unit("km/h");
  s.Field("carCount", &TrafficGenerator::carCount);
  s.Op("TrafficOn", &TrafficGenerator::TrafficOn);
  s.Op("TrafficOff", &TrafficGenerator::TrafficOff);
}
KC_COMPONENT(TrafficGenerator);

void TrafficGenerator::OnEnable() {
  ShowCars(true);
  keep_ = StartRoutine(Keep());
}

void TrafficGenerator::OnDisable() {
  StopRoutine(keep_);
  ShowCars(false);
}

void TrafficGenerator::OnDestroy() {
  for (const EntityRef& r : cars_)
    if (Entity* e = r.get()) world().Destroy(e);
  cars_.clear();
  carCount = 0;
}

// From here the generator owns the car: it counts towards maxCars, is destroyed when too far away,
// and goes with the generator in OnDestroy. Null is ignored.
void TrafficGenerator::Adopt(Entity* car) {
  if (!car) return;
  cars_.push_back(car);
  car->SetActive(running());
  carCount = static_cast<int>(cars_.size());
}

void TrafficGenerator::ShowCars(bool on) {
  // Dead references must go first, as the loop below dereferences each one unchecked.
  std::erase_if(cars_, [](const EntityRef& r) { return !r; });
  for (const EntityRef& r : cars_) r->SetActive(on);
  carCount = static_cast<int>(cars_.size());
}

Routine TrafficGenerator::Keep() {
  for (;;) {
    Pass();
    // The floor keeps a zero or negative checkInterval from running passes without a pause.
    co_await WaitSeconds(std::max(0.05f, checkInterval));
  }
}

// Distances run between entity origins, not bumpers, so carGap has to include the cars' lengths.
// Hidden traffic cars still block a place; an inactive player does not.
bool TrafficGenerator::ClearOfCars(const Vec3& p) const {
  for (const EntityRef& r : cars_)
    if (const Entity* e = r.get(); e && glm::distance(e->transform().position(), p) < carGap) return false;
  for (Entity* e : world().FindAllWithTag(kPlayerTag))
    if (e->ActiveInHierarchy() && glm::distance(e->transform().position(), p) < carGap) return false;
  return true;
}

bool TrafficGenerator::FindPlace(const Vec3& from, WaypointPath*& lane, float& s) {
  // The lanes that come within reach, and where each comes nearest.
  struct Near {
    WaypointPath* lane;
    float s;
  };
  std::vector<Near> near;
  for (const Ref<WaypointPath>& r : paths)
    if (WaypointPath* p = r.get(); p && p->IsActiveAndEnabled() && p->length() > 0) {
      const WaypointPath::Spot spot = p->Nearest(from);
      // A lane whose nearest point is beyond spawnDistance has no point within it, so skipping it
      // loses nothing.
      if (spot.distance <= spawnDistance) near.push_back({p, spot.s});
    }
  if (near.empty()) return false;
  Random& rnd = world().random();
  for (int t = 0; t < kPlaceTries; ++t) {
    const Near& pick = near[static_cast<size_t>(rnd.Range(0, static_cast<int>(near.size())))];
    // The offset runs along the lane but the check below is in a straight line. With spawnDistance
    // 100 and the nearest point at 300, places from 200 to 400 are drawn; on a bend one may still
    // lie closer than minSpawnDistance and be refused.
    const float at = pick.lane->Wrap(pick.s + rnd.Range(-spawnDistance, spawnDistance));
    const Vec3 point = pick.lane->PointAt(at);
    const float d = glm::distance(point, from);
    if (d < minSpawnDistance || d > spawnDistance || !ClearOfCars(point)) continue;
    lane = pick.lane;
    s = at;
    return true;
  }
  return false;
}

Entity* TrafficGenerator::Pass() {
  const Vec3 from = transform().position();
  // Removal comes before the maxCars check, so a freed slot can be refilled in the same pass. Keep
  // despawnDistance above spawnDistance, or a new car may be destroyed on the next pass.
  for (EntityRef& r : cars_)
    if (Entity* e = r.get(); e && glm::distance(e->transform().position(), from) > despawnDistance) {
      world().Destroy(e);
      r = EntityRef();
    }
  std::erase_if(cars_, [](const EntityRef& r) { return !r; });
  carCount = static_cast<int>(cars_.size());
  if (!running() || static_cast<int>(cars_.size()) >= maxCars) return nullptr;
  std::vector<const Prefab*> models;
  for (const auto& p : carTemplates)
    if (p && !p->isPlaceholder()) models.push_back(p.get());
  if (models.empty()) return nullptr;
  WaypointPath* lane = nullptr;
  float s = 0;
  if (!FindPlace(from, lane, s)) return nullptr;
  const Prefab& model =
      *models[static_cast<size_t>(world().random().Range(0, static_cast<int>(models.size())))];
  Entity* car =
      world().Instantiate(model, lane->PointAt(s) + kUp * kSpawnLift, LookRotation(lane->DirectionAt(s)));
  if (!car) return nullptr;
  auto* driver = car->GetComponent<TrafficCarDriver>();
  if (!driver) driver = car->AddComponent<TrafficCarDriver>();
  // This replaces any speed set in the prefab; the lane's own limit still caps it.
  driver->maxSpeed = carSpeed;
  driver->SetPath(lane);
  Adopt(car);
  return car;
}

}  // namespace kc
