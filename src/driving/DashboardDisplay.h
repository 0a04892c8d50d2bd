// The speedometer on the car's canvas: writes the readouts of the VehicleDashboard on its
// entity (speed in the chosen units, the units' label, the gear, revs and fuel) into its
// widgets every frame. Any widget left empty is skipped.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kc {

class Image;
class Text;
class VehicleDashboard;

class DashboardDisplay : public Component {
 public:
  Ref<Text> Speed;
  Ref<Text> Units;
  Ref<Text> Gear;
  Ref<Image> Revs;  // fill amount follows the revs' share of their range
  Ref<Image> Fuel;  // fill amount follows the tank
  float revsFill = 0.75f;  // the share of the gauge's sweep that the whole rev range takes

  static void Describe(Schema<DashboardDisplay>& s);
  void LateUpdate() override;
};

}  // namespace kc
