// The camera drone's own view: from behind and above the drone, or through its nose
// camera (first person). The view takes the drone's heading but not its tilt, eases after
// it, and comes in front of a wall that stands between it and the drone. Put it on a
// camera's entity; the drone is `target`, or the first DroneController in the scene.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class DroneCamera : public Component {
 public:
  static void Describe(Schema<DroneCamera>& s);

  EntityRef target;
  bool firstPerson = false;
  float distance = 3.5f;         // metres behind the drone
  float height = 1.2f;           // metres above it
  float lookAtHeight = 0.2f;     // the point looked at, above the drone's origin
  float followDamping = 6;       // per second; higher follows faster
  float rotationDamping = 4;     // per second
  Vec3 noseOffset{0, 0, 0.25f};  // first person: where the lens sits, drone space
  float gimbalPitch = 10;        // first person: degrees the lens looks down
  float wallMargin = 0.3f;       // metres kept from a wall between the view and the drone

  void SetTarget(Entity* e) { target = e; }
  void SetFirstPerson(bool on) { firstPerson = on; }
  void ToggleView() { firstPerson = !firstPerson; }
  // One frame of following (LateUpdate, after the drone moved).
  void Follow(float dt);

  void OnEnable() override;
  void LateUpdate() override;

 private:
  Vec3 ClearOfWalls(const Vec3& from, const Vec3& to, const Entity& drone);

  EntityRef followed_;
  Vec3 position_{0};
  Vec3 dronePosition_{0};
  float yaw_ = 0;  // degrees
};

}  // namespace kc
