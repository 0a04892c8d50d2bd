// Follows a car from behind and above, easing its height and its heading towards the
// car's so that turns and bumps do not jerk the view. Put it on the camera's entity; it
// becomes the scene's player camera and takes the player's vehicle as its target when it
// has none. A new target is taken up at once (no easing from far away).
#pragma once

#include "platform/core/Component.h"

namespace kc {

class ChaseCamera : public Component {
 public:
  static void Describe(Schema<ChaseCamera>& s);

  EntityRef target;
  float distance = 6;         // metres behind the target
  float height = 2.2f;        // third-person height above the target, metres
  float lookAtHeight = 1;     // the point looked at, above the target's origin
  float heightDamping = 3;    // per second; higher follows faster
  float rotationDamping = 3;  // per second

  void SetTarget(Entity* e);
  void SetHeight(float h) { height = h; }
  // One frame of following; called after every LateUpdate.
  void Follow(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  EntityRef followed_;
  float yaw_ = 0;  // degrees
  float y_ = 0;
};

}  // namespace kc
