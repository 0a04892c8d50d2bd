/*
 * Both operations go through Spawn, which checks the enabled flag, the template and the point
 * before it makes a copy.
 */
#include "props/SpawnTrailers.h"

#include "platform/core/World.h"

namespace kc {

void SpawnTrailers::Describe(Schema<SpawnTrailers>& s) {
  s.Field("Trailer1", &SpawnTrailers::Trailer1);
  s.Field("Trailer2", &SpawnTrailers::Trailer2);
  s.Field("Point", &SpawnTrailers::Point);
  s.Op("Spawn1", &SpawnTrailers::Spawn1);
  s.Op("Spawn2", &SpawnTrailers::Spawn2);
}
KC_COMPONENT(SpawnTrailers);

void SpawnTrailers::Spawn(const std::shared_ptr<Prefab>& trailer, const char* field) {
  // The flag has to be tested here because a plain method call runs on a disabled component too.
  if (!enabled()) {
    world().log().Info("SpawnTrailers: a trailer still stands at the spawn point");
    return;
  }
  Entity* at = Point.get();
  if (!trailer || trailer->isPlaceholder() || !at) {
    // With both the point and the template absent, the message names Point.
    world().log().Warning("SpawnTrailers on " + EntityPathOf(&entity()) + ": no " +
                          (at ? std::string(field) + " template" : std::string("Point")) + " to spawn");
    return;
  }
  world().Instantiate(*trailer, at->transform().position(), Quat(1, 0, 0, 0));
}

}  // namespace kc
