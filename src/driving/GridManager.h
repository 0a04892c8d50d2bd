// The zone grid: every direct child of its object that carries a GridRange is a zone,
// active exactly while the player's car is within the zone's range. It finds the car by
// itself (tag "Player" with a vehicle controller; retried every second) and follows it;
// a pass over the zones switches at most one zone per frame, then rests checkInterval
// seconds. When the followed car is gone (replaced on a fix), it searches again.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class GridRange;

class GridManager : public Component {
 public:
  EntityRef player;                      // the car being followed
  float checkInterval = 0.5f;            // seconds between two passes
  std::vector<Ref<GridRange>> allZones;  // in the order of the children

  static void Describe(Schema<GridManager>& s);
  void Start() override;

  // Zone checks done so far (passes that looked at every zone).
  int passes() const { return passes_; }

 private:
  Routine PlayerSearch();
  Routine ZoneCheck();
  int passes_ = 0;
};

}  // namespace kc
