// The vehicle package's network synchronisation of driving state, on a networked car
// beside its VehicleController and network view. On the owner's copy it sends the car's
// pose, velocities and driver inputs `sendRate` times a second (`idleSendRate` while the
// car stands still). On every other copy the car is a kinematic body that nobody drives:
// each frame it is put where the interpolated updates say, its wheels steer and turn,
// and the controller's readable values (speed, inputs, gear) follow the owner's.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/net/DrivingState.h"

namespace kc {

class NetworkView;
class VehicleController;
class Rigidbody;

class VehicleNetworkSync : public Component {
 public:
  static void Describe(Schema<VehicleNetworkSync>& s);

  float sendRate = 20;              // updates a second while moving
  float idleSendRate = 1;           // while standing still
  float interpolationDelay = 0.1f;  // seconds behind the newest update
  float extrapolationLimit = 0.25f; // seconds of carrying on when updates stop
  float snapDistance = 15;          // metres: a jump this long is a teleport, not a drive

  bool isRemote() const { return remote_; }
  int sent() const { return sent_; }
  int received() const { return received_; }
  const SnapshotInterpolator& interpolator() const { return interp_; }
  // The state the owner's copy would send now.
  DrivingState Capture() const;

  void OnCreate() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Receive(std::span<const uint8_t> payload);
  void Apply(const DrivingState& s);
  NetworkView* view_ = nullptr;
  VehicleController* vehicle_ = nullptr;
  Rigidbody* body_ = nullptr;
  bool remote_ = false;
  bool setUp_ = false;
  double nextSend_ = 0;
  DrivingState lastSent_;
  bool sentOnce_ = false;
  int sent_ = 0;
  int received_ = 0;
  SnapshotInterpolator interp_;
  std::vector<Quat> wheelRest_;  // local rotations of the wheels as the template has them
  std::vector<float> wheelSpin_; // radians turned so far
  Vec3 stepPosition_{0};
  Quat stepRotation_{1, 0, 0, 0};
  Vec3 stepVelocity_{0};
  Vec3 stepAngular_{0};
  bool stepSeen_ = false;
  bool haveStep_ = false;
};

}  // namespace kc
