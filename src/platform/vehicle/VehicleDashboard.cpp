/*
 * Copies one car's state into values ready to draw on each LateUpdate and writes nothing back to
 * the car. The unit label is set before the car is looked up, so it follows the settings even with
 * no car. The other readouts are either filled from the car or reset to zeros, "N" and a stopped
 * engine.
 */
#include "platform/vehicle/VehicleDashboard.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"

namespace kc {

KC_COMPONENT(VehicleDashboard);

void VehicleDashboard::Describe(Schema<VehicleDashboard>& s) {
  s.Field("vehicle", &VehicleDashboard::vehicle);
  s.Field("displaySpeed", &VehicleDashboard::displaySpeed);
  s.Field("speedText", &VehicleDashboard::speedText);
  s.Field("unitText", &VehicleDashboard::unitText);
  s.Field("rpm", &VehicleDashboard::rpm).Unit("rpm");
  s.Field("rpmFraction", &VehicleDashboard::rpmFraction);
  s.Field("gearText", &VehicleDashboard::gearText);
  s.Field("fuelFraction", &VehicleDashboard::fuelFraction);
  s.Field("heat", &VehicleDashboard::heat);
  s.Field("engineRunning", &VehicleDashboard::engineRunning);
}

void VehicleDashboard::LateUpdate() {
  const VehicleSettings& settings = world().System<VehicleSettings>();
  unitText = settings.unitLabel();
  VehicleController* vc = vehicle.get();
  // Looked up again on each call, so a newly registered player car is picked up without any notice
  // to the dashboard.
  if (!vc) vc = world().System<VehicleSceneManager>().activePlayerVehicle();
  if (!vc) {
    displaySpeed = 0;
    speedText = "0";
    rpm = rpmFraction = fuelFraction = heat = 0;
    gearText = "N";
    engineRunning = false;
    return;
  }
  displaySpeed = settings.ToDisplaySpeed(vc->speed);
  // Rounds to the nearest whole number: 100 km/h shown in mph is 62.1371 and reads "62".
  speedText = std::to_string(static_cast<int>(std::lround(displaySpeed)));
  rpm = vc->engineRPM;
  // A maxRPM of zero or less gives 0 instead of a division. With 7000, 3500 rpm gives 0.5, and
  // revs above 7000 stay at 1.
  rpmFraction = vc->maxRPM > 0 ? std::clamp(rpm / vc->maxRPM, 0.0f, 1.0f) : 0.0f;
  gearText = vc->gear < 0 ? "R" : std::to_string(vc->gear);
  fuelFraction =
      vc->fuelTankCapacity > 0 ? std::clamp(vc->fuelTank / vc->fuelTankCapacity, 0.0f, 1.0f) : 0.0f;
  heat = vc->engineHeat;
  engineRunning = vc->engineRunning;
}

}  // namespace kc
