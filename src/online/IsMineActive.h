// On a networked car template: only the owner's copy gets its owner-only parts. There the
// projectors, exhaust, cooling fan and GPS objects are shown, the pink arrow (the marker
// others see above the car) is hidden, and the car's own components that the template
// keeps disabled are enabled (odometer and dirt, brake visuals, overheating, floating,
// dashboard, camera height, timed reactivation). Other peers' copies stay as the
// template has them.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class NetworkView;

class IsMineActive : public Component {
 public:
  EntityRef PinkArrow;
  EntityRef CarProjectors;
  EntityRef CarExhaust;
  EntityRef CarCoolingFan;
  EntityRef GPS;
  EntityRef TravelDistanceSctipt;  // not used
  int CarDamageStatus = 0;         // not used

  // The components enabled on the owner's car object, by type name.
  static const char* const kOwnerComponents[7];

  static void Describe(Schema<IsMineActive>& s);
  void Start() override;

 private:
  Ref<NetworkView> PV;
};

}  // namespace kc
