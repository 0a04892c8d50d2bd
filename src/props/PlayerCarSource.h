// The scene's car spawner as the props see it: the player's current car, created at run
// time and replaced on every fix and repair. The driving module's CarSpawner implements
// it; the props find it with GetComponent<PlayerCarSource>() on the object a field names.
#pragma once

namespace kc {

class Entity;

class PlayerCarSource {
 public:
  virtual ~PlayerCarSource() = default;
  // The car that exists now, or null (before the first spawn, between a fix and the new car).
  virtual Entity* CurrentCar() const = 0;
};

}  // namespace kc
