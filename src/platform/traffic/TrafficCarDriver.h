// Drives a traffic car along a WaypointPath through the car's VehicleController, with
// the same throttle, brake and steering a player gives it (OverrideInput), never touching
// the vehicle's insides. Each fixed step:
//   1. Locate   where the rear axle is on the lane (a local search near the last place);
//   2. Steer    pure pursuit: the wheels' angle that arcs the rear axle onto the lane point
//               a look-ahead distance further on (longer with speed);
//   3. Plan     the speed: the lower of `maxSpeed` and the lane's limit, slower for the
//               corners ahead (at `lateralAccel`, braking at `comfortBrake`) and while off
//               the lane;
//   4. Sense    rays along the lane ahead at bumper height, and two from the front corners
//               along the heading: a car ahead is followed at `stopGap` plus `timeGap`
//               seconds, anything else is stopped for at `stopGap`, the player's car
//               (tag "Player") at `playerStopGap`;
//   5. Recover  pushed off the lane it steers back; when it cannot move it backs out; stuck,
//               upside down, lost or blocked for long, it asks its owner for a reset;
//   6. Pedals   throttle or brake towards that speed; held on the brake when stopped.
//
// The reset request sets `resetRequested` and calls `onResetRequested` once; without a
// handler and with `autoReset`, the car puts itself back on the lane (ResetOnPath).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace kc {

class PhysicsWorld;
class Rigidbody;
class VehicleController;
class WaypointPath;

enum class TrafficResetReason : int {
  None = 0,
  Stuck = 1,       // wanted to move and could not, backing out did not help
  UpsideDown = 2,  // on its side or roof
  Lost = 3,        // far from its lane
  Blocked = 4,     // stopped in front of something other than the player, for long
};

class TrafficCarDriver : public Component {
 public:
  static void Describe(Schema<TrafficCarDriver>& s);

  enum State : int {
    kCruise = 0,       // on the lane at the planned speed
    kFollow = 1,       // slowed behind something ahead
    kStop = 2,         // stopped for something ahead
    kYieldPlayer = 3,  // slowed or stopped for the player's car
    kReturn = 4,       // off the lane, steering back
    kReverse = 5,      // backing out of a place it cannot drive out of
    kWait = 6,         // no lane, at the end of its lane, or waiting for a reset
  };

  // ---- designer data ----
  Ref<WaypointPath> path;
  float maxSpeed = 60;          // km/h the driver would like; the lane's limit caps it
  float lookAheadMin = 5;       // metres
  float lookAheadTime = 0.6f;   // seconds of speed added to the look-ahead
  float lateralAccel = 3;       // m/s^2 taken in corners
  float comfortBrake = 3.5f;    // m/s^2 planned for slowing down
  float laneTolerance = 1.5f;   // metres off the lane before it is "off the lane"
  float returnSpeed = 20;       // km/h while off the lane
  float sensorRange = 35;       // metres along the lane ahead
  float sensorHeight = 0.7f;    // metres above the car's origin
  float stopGap = 3;            // metres kept to anything ahead when stopped
  float playerStopGap = 6;      // metres kept to the player's car
  float timeGap = 1.2f;         // seconds of its speed added behind a moving car
  float stuckTime = 6;          // seconds unable to move before a reset
  float upsideDownTime = 3;     // seconds on its side or roof before a reset
  float lostDistance = 25;      // metres from the lane before a reset
  float blockedResetTime = 30;  // seconds stopped for a non-player obstacle (0: never)
  std::string playerTag = "Player";
  bool autoReset = true;  // with no owner's handler, resets itself

  // ---- state the game reads ----
  int state = kWait;
  float speed = 0;              // km/h along the car's heading
  float targetSpeed = 0;        // km/h planned this step
  float steer = 0;              // -1..1 given to the car
  float throttle = 0;           // 0..1 (reversing: the share of reverse)
  float brake = 0;              // 0..1
  float distanceAlong = 0;      // metres along the lane, of the rear axle
  float lateralError = 0;       // metres the rear axle is right of the lane
  float obstacleDistance = -1;  // metres to what it slows for, -1 none
  bool obstacleIsPlayer = false;
  bool reachedEnd = false;  // at the end of an open lane with no next one
  bool resetRequested = false;
  int resetReason = 0;  // a TrafficResetReason

  // Called once when the car asks for a reset (the traffic generator's hook).
  std::function<void(TrafficCarDriver&)> onResetRequested;

  // ---- operations ----
  // Puts the car on its lane at the nearest place, facing along it, still; clears the
  // request.
  void ResetOnPath();
  void ClearResetRequest();
  void SetPath(WaypointPath* p);

  TrafficCarDriver();
  ~TrafficCarDriver() override;

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  struct Obstacle {
    bool hit = false;
    float distance = 0;  // metres from the front bumper
    float speed = 0;     // m/s along this car's heading
    bool player = false;
    bool solid = false;  // a body that moves (a car), not the world
  };
  VehicleController* Vehicle();
  Rigidbody* Body();
  PhysicsWorld& Physics();
  void Measure();
  Obstacle Sense(const WaypointPath& lane, float frontS, float speedMs, uint32_t mask);
  bool Cast(const Vec3& from, const Vec3& to, uint32_t mask, Obstacle& out, float before);
  void Pedals(VehicleController& vc, float wantMs, float speedMs, bool emergency);
  void RequestReset(TrafficResetReason why);
  void ResetTimers();

  Ref<VehicleController> vehicle_;
  Ref<Rigidbody> body_;
  PhysicsWorld* physics_ = nullptr;  // the World's, which outlives its components
  bool measured_ = false;
  bool warned_ = false;
  float rearZ_ = -1.3f;     // car space, metres
  float wheelBase_ = 2.6f;  // metres
  float frontZ_ = 2.2f;     // the front bumper, car space
  float halfWidth_ = 0.9f;
  bool located_ = false;
  float stuckTimer_ = 0;
  float stoppedTimer_ = 0;
  float upsideTimer_ = 0;
  float lostTimer_ = 0;
  float blockedTimer_ = 0;
  float reverseTimer_ = 0;
  float cleanRun_ = 0;  // metres driven forward since it last stood still
  int reverseTries_ = 0;
};

}  // namespace kc
