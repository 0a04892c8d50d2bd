#include "driving/GridManager.h"

#include <glm/geometric.hpp>

#include "driving/GridRange.h"
#include "platform/core/World.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {

void GridRange::Describe(Schema<GridRange>& s) {
  s.Field("activationRange", &GridRange::activationRange).Unit("metres");
}
KC_COMPONENT(GridRange);

void GridManager::Describe(Schema<GridManager>& s) {
  s.Field("player", &GridManager::player);
  s.Field("checkInterval", &GridManager::checkInterval).Unit("seconds");
  s.Field("allZones", &GridManager::allZones);
}
KC_COMPONENT(GridManager);

// The zones are collected before the search starts: a car that is already there gets its
// first pass at once, over every zone.
void GridManager::Start() {
  allZones.clear();
  for (Transform* child : transform().children())
    if (GridRange* zone = child->entity().GetComponent<GridRange>()) allZones.push_back(zone);
  StartRoutine(PlayerSearch());
}

Routine GridManager::PlayerSearch() {
  for (;;) {
    if (player) {
      // A car set in the scene is followed as a found one would be.
      StartRoutine(ZoneCheck());
      co_return;
    }
    for (Entity* e : world().FindAllWithTag("Player")) {
      // A car destroyed this frame (replaced by a repair) is still there until the frame
      // ends; following it would only miss it again at once.
      if (e->destroyQueued() || !e->GetComponent<VehicleController>()) continue;
      player = e;
      world().log().Info("Player found: " + e->name());
      StartRoutine(ZoneCheck());
      co_return;
    }
    world().log().Warning("Player not found! Retrying...");
    co_await WaitSeconds(1.0f);
  }
}

Routine GridManager::ZoneCheck() {
  for (;;) {
    Entity* car = player.get();
    if (!car || car->destroyQueued()) {
      player = nullptr;
      world().log().Warning("Player is missing! Restarting search...");
      StartRoutine(PlayerSearch());
      co_return;
    }
    // The list is never pruned: a destroyed zone is passed over.
    for (size_t i = 0; i < allZones.size(); ++i) {
      GridRange* zone = allZones[i].get();
      car = player.get();
      if (!zone || !car) continue;
      Entity& z = zone->entity();
      const bool wanted =
          glm::distance(z.transform().position(), car->transform().position()) < zone->activationRange;
      if (z.activeSelf() == wanted) continue;
      z.SetActive(wanted);
      co_await NextFrame();
    }
    ++passes_;
    co_await WaitSeconds(checkInterval);
  }
}

}  // namespace kc
