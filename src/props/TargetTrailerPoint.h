// The trailers' target zone: a trailer (a collider whose root is tagged "Trailer") that
// arrives is unhitched, stopped (its spin is left) and put at `respawnPoint` with that
// point's rotation.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class TargetTrailerPoint : public Component {
 public:
  EntityRef respawnPoint;
  EntityRef player;  // the last trailer caught

  static void Describe(Schema<TargetTrailerPoint>& s);
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace kc
