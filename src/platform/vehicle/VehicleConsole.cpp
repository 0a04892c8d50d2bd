// Console commands of the vehicle package:
//   drive PATH THROTTLE BRAKE STEER [HANDBRAKE] [FRAMES]   hold these controls (FRAMES 0 or
//                                                           none: until `drive PATH off`)
//   drive PATH off
//   vehicles [units N | behaviour N | touch N | control N]  the global settings (stored)
#include <string>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"

namespace kc {

namespace {

// Looks the vehicle up first, so both forms need a valid PATH. Controls set here replace the
// player's input in VehicleController::ReadInput until the override ends.
std::optional<Json> DriveCommand(Console& c, const ConsoleArgs& a) {
  auto& vc = static_cast<VehicleController&>(c.ComponentAt(a[1], "VehicleController"));
  if (a.size() == 3 && a[2] == "off") {
    vc.ClearOverride();
    return Json::object();
  }
  if (a.size() < 5) a.Usage();
  // Negative throttle brakes while the car rolls forward faster than 1 km/h, then reverses it.
  float throttle = a.Float(2, -1, 1);
  float brake = a.Float(3, 0, 1);
  float steer = a.Float(4, -1, 1);
  float handbrake = a.size() > 5 ? a.Float(5, 0, 1) : 0.0f;
  // Update counts a positive number down and ends the override: 3 goes to 2, 1, then -1. It leaves
  // 0 alone, so the controls hold until they are cleared.
  int frames = a.size() > 6 ? a.Int(6, 0, 1000000000) : 0;
  vc.OverrideInput(throttle, brake, steer, handbrake, frames);
  return Json::object();
}

// Setting a value falls through to the report, so both forms answer with the current settings.
std::optional<Json> VehiclesCommand(Console& c, const ConsoleArgs& a) {
  VehicleSettings& s = c.world().System<VehicleSettings>();
  if (a.size() >= 3) {
    int v = a.Int(2);
    // An unknown name reaches the throw and changes nothing; a setter returning false is reported
    // below as a bad value.
    bool ok = a[1] == "units"       ? s.SetSpeedUnits(v)
              : a[1] == "behaviour" ? s.SetBehaviour(v)
              : a[1] == "touch"     ? s.SetTouchControlType(v)
              : a[1] == "control"   ? s.SetControlType(v)
                                    : throw ConsoleError("vehicles units|behaviour|touch|control N");
    if (!ok) throw ConsoleError(a[2] + " is not a value of " + a[1]);
  }
  // Read back from the settings rather than echoed from the arguments.
  Json value = {{"units", s.speedUnits()},
                {"behaviour", s.behaviourIndex()},
                {"touch", s.touchControlType()},
                {"control", s.controlType()}};
  // There may be no active player vehicle; the reply then carries null instead of a path.
  VehicleController* player = c.world().System<VehicleSceneManager>().activePlayerVehicle();
  value["player"] = player ? Json(EntityPathOf(&player->entity())) : Json(nullptr);
  return Json{{"value", value}};
}

}  // namespace

KC_CONSOLE_COMMAND(drive, "drive", "drive PATH THROTTLE BRAKE STEER [HANDBRAKE] [FRAMES] | drive PATH off",
                   DriveCommand);
KC_CONSOLE_COMMAND(vehicles, "vehicles", "vehicles [units N | behaviour N | touch N | control N]",
                   VehiclesCommand);

}  // namespace kc
