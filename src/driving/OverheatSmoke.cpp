/*
 * Turns the vehicle's engine heat and fuel level into warning lamps, smoke, a cooling fan and an
 * engine stop. Start finds the vehicle controller once, and LateUpdate copies its two values and
 * compares them with fixed levels. Nothing happens while no controller is known.
 */
#include "driving/OverheatSmoke.h"

#include "platform/core/World.h"
#include "platform/vehicle/VehicleController.h"
#include "props/TwoStateAnimDriver.h"

namespace kc {

namespace {
// The heat levels work in pairs, 110 with 90 and 80 with 60. The space between the two keeps lamp,
// smoke and fan from flickering when the heat hovers around one level.
constexpr float kOverheat = 110;  // engine heat that stops the engine
constexpr float kCooledDown = 90;
constexpr float kFanOn = 80;
constexpr float kFanOff = 60;
constexpr float kFullTank = 62;  // fuel
constexpr float kLowFuel = 10;
constexpr float kEmpty = 1;

void Show(const EntityRef& r, bool on) {
  if (Entity* e = r.get()) e->SetActive(on);
}
}  // namespace

void OverheatSmoke::Describe(Schema<OverheatSmoke>& s) {
  s.Field("OverHeat", &OverheatSmoke::OverHeat);
  s.Field("FuelLow", &OverheatSmoke::FuelLow);
  s.Field("EmptyTank", &OverheatSmoke::EmptyTank);
  s.Field("FullTank", &OverheatSmoke::FullTank);
  s.Field("CoolingFanSound", &OverheatSmoke::CoolingFanSound);
  s.Field("CoolingFanGui", &OverheatSmoke::CoolingFanGui);
  s.Field("Smoke", &OverheatSmoke::Smoke);
  s.Field("CoolingFans", &OverheatSmoke::CoolingFans);
  s.Field("overheating", &OverheatSmoke::overheating);
  s.Field("heat", &OverheatSmoke::heat);
  s.Field("fuel", &OverheatSmoke::fuel);
  s.Field("vehicleController", &OverheatSmoke::vehicleController);
}
KC_COMPONENT(OverheatSmoke);

// Looks upwards first, then through the whole car from its root, so the component may also sit on
// a branch beside the controller.
void OverheatSmoke::Start() {
  VehicleController* vc = entity().GetComponentInParent<VehicleController>();
  if (!vc) vc = entity().Root().GetComponentInChildren<VehicleController>(true);
  vehicleController = vc;
}

// State 1 plays Anim1 and any other value Anim2. An object without the driver is passed over.
void OverheatSmoke::SetFans(int state) {
  for (const EntityRef* r : {&CoolingFanGui, &CoolingFans})
    if (Entity* e = r->get())
      if (auto* d = e->GetComponent<TwoStateAnimDriver>()) state == 1 ? d->Anim1() : d->Anim2();
}

// I: heat, fan, fuel lamps.
void OverheatSmoke::LateUpdate() {
  VehicleController* vc = vehicleController.get();
  if (!vc) return;
  heat = vc->engineHeat;
  fuel = vc->fuelTank;
  // At 111 the lamp and smoke come on, at 100 they stay, and at 89 they go off. The engine is
  // killed again on each frame above 110, so it cannot be kept running until the heat drops.
  if (heat > kOverheat) {
    vc->KillEngine();
    Show(OverHeat, true);
    Show(Smoke, true);
  } else if (heat < kCooledDown) {
    Show(OverHeat, false);
    Show(Smoke, false);
  }
  if (heat > kFanOn) {
    // The icon carries one of the animation drivers, so it is shown before SetFans and, when
    // cooling down, hidden only after it.
    Show(CoolingFanGui, true);
    Show(CoolingFanSound, true);
    SetFans(1);
  } else if (heat < kFanOff) {
    Show(CoolingFanSound, false);
    SetFans(2);
    Show(CoolingFanGui, false);
  }
  // The fuel lamps have no gap like the heat: 0.5 shows only the empty lamp, 1 shows both low and
  // empty, and 5 shows only low. At exactly 10 the low lamp keeps its last state.
  Show(FullTank, fuel >= kFullTank);
  if (fuel < kEmpty)
    Show(FuelLow, false);
  else if (fuel < kLowFuel)
    Show(FuelLow, true);
  else if (fuel > kLowFuel)
    Show(FuelLow, false);
  Show(EmptyTank, fuel <= kEmpty);
}

}  // namespace kc
