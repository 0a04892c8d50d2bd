// What a component learns when its collider starts touching another (OnCollisionEnter).
// Valid only during the call.
#pragma once

#include <vector>

#include "platform/core/Types.h"

namespace kc {

class Collider;
class Entity;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};        // from the other collider towards this one
  float separation = 0;  // negative: overlapping by that much
};

struct Collision {
  Collider* thisCollider = nullptr;
  Collider* collider = nullptr;    // the other one
  Rigidbody* rigidbody = nullptr;  // the other's body; null for a static collider
  Vec3 relativeVelocity{0};        // of the other relative to this one, before the hit
  Vec3 impulse{0};                 // applied to this side to part them, newton-seconds
  std::vector<ContactPoint> contacts;

  Entity* entity() const;  // the other collider's entity
};

}  // namespace kc
