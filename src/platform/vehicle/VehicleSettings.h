// The vehicle package's settings for the running program (one World): speed units,
// driving behaviour, the touch-control type and the control type (keyboard, touch or game
// pad). They are the package's to keep: each is read from the save data when the
// settings are first needed (so a choice lasts to the next run) and stored when it is
// set. A stored value outside its list is logged and its key removed, so it reads as the
// default again; the other keys are left alone.
#pragma once

#include <array>
#include <string>

#include "platform/core/World.h"

namespace kc {

// How a behaviour drives: grip per axle, how fast the wheels turn, and how much the
// electronics help.
struct DrivingBehaviour {
  std::string name;
  float frontGrip = 1.5f;  // tyre friction (Bullet friction slip)
  float rearGrip = 1.5f;
  float handbrakeGrip = 0.5f;    // rear grip factor while the handbrake is on
  float steerSpeed = 180;        // degrees per second the wheels turn towards the wanted angle
  float highSpeedSteer = 0.35f;  // fraction of the steering angle left at top speed
  float tractionControl = 0.5f;  // 0..1: engine force taken back from a spinning wheel
  float stability = 0.3f;        // 0..1: how hard yaw beyond the steering is damped
  float counterSteer = 0;        // 0..1: wheels turned into a slide by themselves
};

class VehicleSettings : public WorldSystem {
 public:
  SystemPlace place() const override { return SystemPlace::VehicleSettings; }
  enum Units { kKmh = 0, kMph = 1 };
  enum Behaviour { kSimulator = 0, kRacing = 1, kDrift = 2 };
  enum TouchControl { kTouchButtons = 0, kTilt = 1, kSteeringWheel = 2, kJoystick = 3 };
  // What drives the player's car besides the on-screen controls: the keyboard always,
  // and the game pad only when it is the chosen control type.
  enum ControlType { kKeyboard = 0, kTouch = 1, kGamepad = 2 };

  // The keys in the save data: the options screens' own keys for the units and the
  // behaviour (the garage's key table names the same texts), the package's own for the
  // touch-control and control types.
  static constexpr const char* kUnitsKey = "UnitsIndicator";
  static constexpr const char* kBehaviourKey = "CarPhysicsGuiSet";
  static constexpr const char* kTouchKey = "TouchControlSet";
  static constexpr const char* kControlKey = "ControlTypeSet";

  explicit VehicleSettings(World& world);

  int speedUnits() const { return units_; }
  int behaviourIndex() const { return behaviour_; }
  int touchControlType() const { return touch_; }
  int controlType() const { return control_; }
  const DrivingBehaviour& behaviour() const { return presets_[static_cast<size_t>(behaviour_)]; }
  const DrivingBehaviour& preset(int index) const;

  // Set and store. Values out of range change nothing (and return false).
  bool SetSpeedUnits(int units);
  bool SetBehaviour(int index);
  bool SetTouchControlType(int type);
  bool SetControlType(int type);
  // Every setting back to its default without storing anything (after the save data was
  // deleted, when every key reads its default again).
  void ResetToDefaults();

  // km/h into the chosen units, and the units' label.
  float ToDisplaySpeed(float kmh) const;
  const char* unitLabel() const;

  // Bumped on every change, for whoever caches a value.
  int revision() const { return revision_; }

 private:
  int Load(const char* key, int fallback, int count);
  void Store(const char* key, int value);

  World& world_;
  std::array<DrivingBehaviour, 3> presets_;
  int units_ = kKmh;
  int behaviour_ = kSimulator;
  int touch_ = kTouchButtons;
  int control_ = kKeyboard;
  int revision_ = 0;
};

}  // namespace kc
