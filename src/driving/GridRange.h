// One zone of the map under the zone grid: the zone object is active while the player's
// car is closer to it than activationRange.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class GridRange : public Component {
 public:
  float activationRange = 150;  // metres, straight-line 3-D distance

  static void Describe(Schema<GridRange>& s);
};

}  // namespace kc
