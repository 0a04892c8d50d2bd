// Demo scene: spawns a prefab every Interval seconds under itself and destroys each
// copy Lifetime seconds later.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace kc {
using PrefabAsset = Prefab;
}

namespace kc {

class DemoSpawner : public Component {
 public:
  std::shared_ptr<PrefabAsset> Prefab;
  float Interval = 2.0f;  // seconds
  float Lifetime = 1.0f;  // seconds
  int Spawned = 0;

  static void Describe(Schema<DemoSpawner>& s);
  void Update() override;
  void SpawnNow();
  int Alive() const;

 private:
  float untilNext_ = 0;
};

}  // namespace kc
