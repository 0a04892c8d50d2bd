// The road-traffic generator of a driving scene: it sits on the main camera and keeps up
// to `maxCars` non-player cars driving along the map's lanes (`paths`) around it. Twice a
// second it takes away the cars farther than `despawnDistance` from the camera and, while
// there are fewer than `maxCars`, puts one new car (a random template) on a random lane
// between `minSpawnDistance` and `spawnDistance` from the camera, where no other car
// stands within `carGap`. One car a pass keeps the cost of making cars spread over frames.
//
// Its enabled flag is the on/off switch: the big map turns it off while the map is shown
// and on again after; switching it off hides the traffic cars it made (they come back as
// they were) and makes no new ones.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace kc {

class WaypointPath;

class TrafficGenerator : public Component {
 public:
  std::vector<std::shared_ptr<Prefab>> carTemplates;  // the traffic car models to draw from
  std::vector<Ref<WaypointPath>> paths;               // the lanes the cars drive
  int maxCars = 0;                                    // cars alive at once around the camera
  float spawnDistance = 120;                          // metres from the camera a car appears within
  float minSpawnDistance = 40;                        // metres: never nearer to the camera than this
  float despawnDistance = 200;                        // metres beyond which a car is taken away
  float carGap = 18;                                  // metres clear of any other car where one appears
  float checkInterval = 0.5f;                         // seconds of game time between passes
  float carSpeed = 55;                                // km/h the drivers would like (lanes cap it)
  int carCount = 0;                                   // cars it keeps now (read by the game)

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
  // One pass: cars too far away taken away, at most one new car put on a lane; the new
  // car or null.
  Entity* Pass();

 protected:
  // Takes a car made from one of the templates into the generator's care.
  void Adopt(Entity* car);

 private:
  Routine Keep();
  void ShowCars(bool on);
  // A clear place on a lane within reach of `from`: its lane, distance along it; false
  // after a few tries with none.
  bool FindPlace(const Vec3& from, WaypointPath*& lane, float& s);
  bool ClearOfCars(const Vec3& p) const;
  std::vector<EntityRef> cars_;
  RoutineHandle keep_;
};

}  // namespace kc
