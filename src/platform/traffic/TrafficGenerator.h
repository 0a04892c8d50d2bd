// The road-traffic generator of a driving scene: it sits on the main camera and will keep
// non-player cars driving along the map's waypoint paths around it. Its enabled flag is
// the on/off switch: the big map turns it off while the map is shown and on again after,
// and switching it off hides the traffic cars it made (they come back as they were).
//
// The cars themselves come with the road-traffic paths; until then the generator owns an
// empty list, and `carTemplates` / `maxCars` are the designer data those will use.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace kc {

class TrafficGenerator : public Component {
 public:
  std::vector<std::shared_ptr<Prefab>> carTemplates;  // the traffic car models to draw from
  int maxCars = 0;                                    // cars alive at once around the camera
  float spawnDistance = 120;                          // metres from the camera a car appears at
  float despawnDistance = 200;                        // metres beyond which a car is taken away

  static void Describe(Schema<TrafficGenerator>& s);
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void TrafficOn() { SetEnabled(true); }
  void TrafficOff() { SetEnabled(false); }
  // Traffic runs: the generator is enabled on an active object.
  bool running() const { return IsActiveAndEnabled(); }
  // The traffic cars this generator made and still owns (shown or hidden).
  const std::vector<EntityRef>& cars() const { return cars_; }

 protected:
  // Takes a car made from one of the templates into the generator's care.
  void Adopt(Entity* car);

 private:
  void ShowCars(bool on);
  std::vector<EntityRef> cars_;
};

}  // namespace kc
