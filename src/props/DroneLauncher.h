// The HUD's drone button: takes the camera drone off the player's car and brings it back.
// Launch() puts the drone (inactive in the scene) `launchHeight` metres over the car
// (tagged "Player"), takes the keys from the car, turns the driving camera off and the drone's camera on,
// hides the car's controls and shows the drone's own (its sticks, signal bars and the land button). Land()
// puts everything back and the drone away. The driving camera's object stays active: the traffic generator
// and the sound's listener on it go on.
//
// A drone in the air when the car goes (fixed or repaired away) or the launcher is
// disabled lands at once.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class Camera;

class DroneLauncher : public Component {
 public:
  EntityRef Drone;            // the drone: DroneController, DroneDistanceLimit, its body
  EntityRef DroneView;        // the drone camera's object
  Ref<Camera> MainCamera;     // the driving camera
  EntityRef WorldSkyCamera;   // the sky camera behind the driving camera
  EntityRef DroneUI;          // the drone's controls and signal widget
  EntityRef LaunchButton;     // hidden while the drone flies
  EntityRef UI;               // carries the HUD fader
  float launchHeight = 2.5f;  // metres over the car's origin
  bool flying = false;

  static void Describe(Schema<DroneLauncher>& s);
  void Update() override;
  void OnDisable() override;

  void Launch();
  void Land();
  void Toggle();

 private:
  EntityRef car_;
  bool carHadControl_ = true;
};

}  // namespace kc
