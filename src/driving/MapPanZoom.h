// Marks the touch pan-and-zoom control of the big map's camera, which the map enables
// while it is open and disables when it closes (MaxMapCameraLocation). The camera
// component that pans and zooms implements it; the map switches its enabled flag.
#pragma once

namespace kc {

class MapPanZoom {
 public:
  virtual ~MapPanZoom() = default;
};

}  // namespace kc
