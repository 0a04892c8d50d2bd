/*
 * Counts time down in Update and makes copies of the prefab, each with its own timed removal.
 */
#include "shell/DemoSpawner.h"

namespace kc {

void DemoSpawner::Describe(Schema<DemoSpawner>& s) {
  s.Field("Prefab", &DemoSpawner::Prefab);
  s.Field("Interval", &DemoSpawner::Interval).Unit("seconds");
  s.Field("Lifetime", &DemoSpawner::Lifetime).Unit("seconds");
  s.Field("Spawned", &DemoSpawner::Spawned);
  s.Op("SpawnNow", &DemoSpawner::SpawnNow);
}
KC_COMPONENT(DemoSpawner);

void DemoSpawner::Update() {
  untilNext_ -= time().deltaTime;
  if (untilNext_ <= 0) {
    // Adding keeps the overshoot: at -0.1 with Interval 2, the next wait is 1.9.
    untilNext_ += Interval;
    SpawnNow();
  }
}

void DemoSpawner::SpawnNow() {
  if (!Prefab) return;
  // Copies cycle through x offsets -2, -1, 0, 1, 2.
  Vec3 at = transform().position() + Vec3(static_cast<float>(Spawned % 5) - 2.0f, 1.0f, 0.0f);
  Entity* copy = world().Instantiate(*Prefab, at, Quat(1, 0, 0, 0), &entity());
  if (!copy) return;
  ++Spawned;
  world().Destroy(copy, Lifetime);
}

int DemoSpawner::Alive() const { return transform().childCount(); }

}  // namespace kc
