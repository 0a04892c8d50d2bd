// The trailer spawn point's buttons: each press makes another copy of a trailer template
// at `Point`, unrotated. While a trailer still stands in the spawn zone (the zone's
// ScriptActivator has disabled this component) a press makes nothing, so that a new
// trailer never appears inside another.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace kc {

class SpawnTrailers : public Component {
 public:
  std::shared_ptr<Prefab> Trailer1;
  std::shared_ptr<Prefab> Trailer2;
  EntityRef Point;

  static void Describe(Schema<SpawnTrailers>& s);
  void Spawn1() { Spawn(Trailer1, "Trailer1"); }
  void Spawn2() { Spawn(Trailer2, "Trailer2"); }

 private:
  void Spawn(const std::shared_ptr<Prefab>& trailer, const char* field);
};

}  // namespace kc
