// On each car template, after the car's own update every frame: an engine that runs too
// hot stops and smokes, the cooling fan runs (sound, HUD icon, fan animation) while it is
// warm, and the fuel lamps follow the tank. Each reaction has a gap between its on and off
// levels, so a value between them keeps the last state.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class VehicleController;

class OverheatSmoke : public Component {
 public:
  EntityRef OverHeat;
  EntityRef FuelLow;
  EntityRef EmptyTank;
  EntityRef FullTank;
  EntityRef CoolingFanSound;
  EntityRef CoolingFanGui;  // with a two-state animation driver
  EntityRef Smoke;
  EntityRef CoolingFans;     // with a two-state animation driver
  bool overheating = false;  // not used
  float heat = 0;
  float fuel = 0;
  Ref<VehicleController> vehicleController;

  static void Describe(Schema<OverheatSmoke>& s);
  void Start() override;
  void LateUpdate() override;

 private:
  void SetFans(int state);
};

}  // namespace kc
