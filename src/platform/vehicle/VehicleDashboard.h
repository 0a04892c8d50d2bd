// The dashboard as a model: speed in the chosen units, revs, gear, fuel and heat of the
// player's vehicle (or of `vehicle` when set), refreshed every frame. The interface
// draws the readouts from these values.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kc {

class VehicleController;

class VehicleDashboard : public Component {
 public:
  static void Describe(Schema<VehicleDashboard>& s);

  Ref<VehicleController> vehicle;  // none: the scene's player vehicle

  // ---- readouts ----
  float displaySpeed = 0;  // in the chosen units
  std::string speedText = "0";
  std::string unitText = "km/h";
  float rpm = 0;
  float rpmFraction = 0;  // 0..1 of the rev range, for a needle or bar
  std::string gearText = "N";
  float fuelFraction = 0;  // 0..1
  float heat = 0;
  bool engineRunning = false;

  void LateUpdate() override;
};

}  // namespace kc
