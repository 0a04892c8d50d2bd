// The vehicle package's settings for the running program (one World): speed units,
// driving behaviour and the touch-control type. The options screens set them at once;
// nothing re-reads them from the store at scene start.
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

  explicit VehicleSettings(World& world);

  int speedUnits() const { return units_; }
  int behaviourIndex() const { return behaviour_; }
  int touchControlType() const { return touch_; }
  const DrivingBehaviour& behaviour() const { return presets_[static_cast<size_t>(behaviour_)]; }
  const DrivingBehaviour& preset(int index) const;

  // Values out of range change nothing (and return false).
  bool SetSpeedUnits(int units);
  bool SetBehaviour(int index);
  bool SetTouchControlType(int type);

  // km/h into the chosen units, and the units' label.
  float ToDisplaySpeed(float kmh) const;
  const char* unitLabel() const;

  // Bumped on every change, for whoever caches a value.
  int revision() const { return revision_; }

 private:
  std::array<DrivingBehaviour, 3> presets_;
  int units_ = kKmh;
  int behaviour_ = kSimulator;
  int touch_ = kTouchButtons;
  int revision_ = 0;
};

}  // namespace kc
