// The big map of the online scene: the single-player big map, centred on the local car,
// which it takes from the online zone grid on HereIsPlayerMaBoi (GridManagerOnline is a
// zone grid, so the map finds its player the same way).
#pragma once

#include "driving/MaxMapCameraLocation.h"

namespace kc {

class MaxMapCameraLocationOnline : public MaxMapCameraLocation {
 public:
  static void Describe(Schema<MaxMapCameraLocationOnline>& s) { s.Inherit<MaxMapCameraLocation>(); }
};

}  // namespace kc
