// The camera drone's flight model: an arcade quadcopter on the entity's Rigidbody. The
// sticks ask for a speed forward/back (pitch) and right/left (roll), which the drone
// reaches by tilting, a turn rate and a climb rate; the motors push along the drone's up axis and turn it
// towards the attitude asked for. Released, it levels out, brakes its drift and holds the height it was let
// go at.
//
// Keys (while `keyboardControl`): W/S pitch forward/back, A/D roll left/right, Q/E or
// Left/Right arrow yaw, Space or Up arrow climb, Left Shift or Down arrow descend. The
// interface feeds the two touch sticks (`leftStick`: x yaw, y climb; `rightStick`: x
// roll, y pitch; each -1..1); keys and sticks add up.
//
// The drone carries its own weight: with the body's gravity switched off (as a drone is
// set up), the controller applies the world's gravity itself, so with the motors off it
// falls either way. A disabled controller applies no force at all (the body's own
// gravity, if on, still acts). `motorOn` is read and written by the game.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace kc {

class Rigidbody;

// Control inputs of one step, each -1..1.
struct DroneSticks {
  float pitch = 0;  // + nose down, flies forward
  float roll = 0;   // + right side down, flies right
  float yaw = 0;    // + turns right
  float climb = 0;  // + up
};

class DroneController : public Component {
 public:
  static void Describe(Schema<DroneController>& s);

  // ---- designer data ----
  bool motorOn = true;
  bool keyboardControl = true;
  float maxTilt = 25;            // degrees of pitch and roll at full stick
  float maxYawRate = 120;        // degrees per second at full stick
  float maxClimbRate = 4;        // metres per second
  float maxDescentRate = 3;      // metres per second
  float maxThrust = 2.2f;        // the motors' most, in multiples of gravity
  float attitudeStiffness = 6;   // per second: angle error into turn rate
  float attitudeDamping = 14;    // per second: turn-rate error into angular acceleration
  float verticalResponse = 4;    // per second: climb-rate error into acceleration
  float altitudeHoldGain = 1;    // per second: height error into climb rate, sticks released
  float maxSpeed = 12;           // metres per second over the ground at full pitch or roll stick
  float speedTilt = 4;           // degrees of tilt per m/s of speed still missing
  float horizontalDrag = 0.35f;  // per second: share of horizontal speed lost to the air
  float stickDeadZone = 0.05f;   // touch-stick travel ignored around the centre
  // Spun about their up axis while the motors run (their local rotation is the spin).
  std::vector<EntityRef> rotors;
  float rotorSpeed = 2400;  // degrees per second at hover thrust

  // ---- the touch sticks (set by the interface) ----
  Vec2 leftStick{0, 0};   // x yaw (+ right), y climb (+ up)
  Vec2 rightStick{0, 0};  // x roll (+ right), y pitch (+ forward)

  // ---- state the game reads ----
  float holdAltitude = 0;     // metres: the height held while the climb stick is released
  float altitude = 0;         // metres: the drone's height (world Y)
  float verticalSpeed = 0;    // metres per second
  float horizontalSpeed = 0;  // metres per second
  float thrust = 0;           // the motors' push this step, in multiples of gravity

  // ---- operations ----
  void StartMotors();
  void StopMotors();
  void ToggleMotors();
  void SetMotorOn(bool on);
  // One axis of a touch stick each, for the interface's controls.
  void SetYawInput(float v) { leftStick.x = v; }
  void SetClimbInput(float v) { leftStick.y = v; }
  void SetRollInput(float v) { rightStick.x = v; }
  void SetPitchInput(float v) { rightStick.y = v; }
  void ReleaseSticks();
  // Inputs for the coming steps from code (tests, a demo flight), added to keys and sticks.
  void SetScriptedInput(const DroneSticks& in) { scripted_ = in; }
  // Takes the current pose as the one to hold (after the drone was put somewhere).
  void HoldHere();

  // This step's combined input (keys, sticks, scripted), each clamped to -1..1.
  DroneSticks ReadSticks() const;

  void OnCreate() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  Rigidbody* Body();
  void Fly(Rigidbody& rb, const DroneSticks& in);

  Ref<Rigidbody> body_;
  DroneSticks scripted_;
  Vec3 lastPosition_{0};
  bool stepped_ = false;
  bool climbing_ = false;
  float rotorAngle_ = 0;  // degrees
};

}  // namespace kc
