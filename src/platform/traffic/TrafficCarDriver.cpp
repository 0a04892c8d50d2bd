#include "platform/traffic/TrafficCarDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/traffic/WaypointPath.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace kc {

KC_COMPONENT(TrafficCarDriver);

namespace {

constexpr float kKmhPerMs = 3.6f;

// ---- locating ----
constexpr float kSearchWindow = 30;  // metres along the lane searched around the last place
constexpr float kEndReach = 1;       // metres before an open lane's end that count as there

// ---- steering ----
constexpr float kMinReach = 0.1f;      // metres: the aim point is never nearer
constexpr float kMinLookAhead = 1;     // metres
constexpr float kMinWheelBase = 0.5f;  // metres
constexpr float kMinSteerAngle = 1;    // degrees

// ---- planning ----
constexpr float kPlanMargin = 15;      // metres planned beyond the braking distance
constexpr float kMinBrake = 0.1f;      // m/s^2: the least planned braking
constexpr float kStoppedSpeed = 0.5f;  // m/s: a planned speed below this is a stop

// ---- sensing ----
// The rays start this far behind the front bumper (inside the car, which they look past),
// so something already touching the bumper is still seen.
constexpr float kSensorInside = 0.5f;
constexpr float kLaneRayStep = 10;  // metres along the lane per ray
constexpr int kMaxLaneRays = 6;
constexpr float kCornerRayMin = 6;      // metres
constexpr float kCornerRayTime = 0.8f;  // seconds of speed added to the corner rays
constexpr float kCornerInset = 0.85f;   // share of the half width the corner rays start at
constexpr float kGroundNormal = 0.7f;   // a hit facing up more than this is the road
constexpr float kRayStepPast = 0.02f;   // metres: a ray passing its own car or the road
constexpr int kMaxRayPasses = 4;
constexpr float kEmergencyShare = 0.5f;  // of the gap: nearer, it brakes fully

// ---- pedals ----
constexpr float kThrottlePerKmh = 0.1f;  // throttle per km/h below the planned speed
constexpr float kBrakeDeadband = 1.5f;   // km/h above the planned speed before braking
constexpr float kBrakePerKmh = 0.15f;
constexpr float kHoldSpeed = 1;  // m/s: slower and planned to stop, it holds the brake

// ---- recovering ----
constexpr float kUpsideDownUp = 0.3f;  // the car's up axis lower than this: on its side or roof
constexpr float kMoveSpeed = 1.5f;     // m/s: planned faster, it wants to move
constexpr float kStillSpeed = 0.5f;    // m/s: slower, it is not moving
constexpr float kBackOutAfter = 1.5f;  // seconds stuck before each attempt to back out
constexpr float kBackOutTime = 2;      // seconds backing out
constexpr float kBackOutThrottle = 0.5f;
constexpr int kMaxBackOuts = 2;
constexpr float kCleanRun = 10;      // metres driven forward that end a stuck spell
constexpr float kLostDelay = 2;      // seconds far from the lane before a reset
constexpr float kResetLift = 0.05f;  // metres above the lane a reset car is put

// A point on the lane s metres from its start; past an open lane's end, on its next lane
// or straight on.
Vec3 AheadOnLane(const WaypointPath& lane, float s) {
  float len = lane.length();
  bool loop = lane.closed && lane.segmentCount() > 2;
  if (loop || s <= len) return lane.PointAt(s);
  const WaypointPath* next = lane.next.get();
  if (next && next != &lane && next->length() > 0) return next->PointAt(s - len);
  return lane.PointAt(len) + lane.DirectionAt(len) * (s - len);
}

bool LaneLoops(const WaypointPath& lane) { return lane.closed && lane.segmentCount() > 2; }

}  // namespace

void TrafficCarDriver::Describe(Schema<TrafficCarDriver>& s) {
  s.Field("path", &TrafficCarDriver::path);
  s.Field("maxSpeed", &TrafficCarDriver::maxSpeed).Unit("km/h");
  s.Field("lookAheadMin", &TrafficCarDriver::lookAheadMin).Unit("metres");
  s.Field("lookAheadTime", &TrafficCarDriver::lookAheadTime).Unit("seconds");
  s.Field("lateralAccel", &TrafficCarDriver::lateralAccel).Unit("m/s^2");
  s.Field("comfortBrake", &TrafficCarDriver::comfortBrake).Unit("m/s^2");
  s.Field("laneTolerance", &TrafficCarDriver::laneTolerance).Unit("metres");
  s.Field("returnSpeed", &TrafficCarDriver::returnSpeed).Unit("km/h");
  s.Field("sensorRange", &TrafficCarDriver::sensorRange).Unit("metres");
  s.Field("sensorHeight", &TrafficCarDriver::sensorHeight).Unit("metres");
  s.Field("stopGap", &TrafficCarDriver::stopGap).Unit("metres");
  s.Field("playerStopGap", &TrafficCarDriver::playerStopGap).Unit("metres");
  s.Field("timeGap", &TrafficCarDriver::timeGap).Unit("seconds");
  s.Field("stuckTime", &TrafficCarDriver::stuckTime).Unit("seconds");
  s.Field("upsideDownTime", &TrafficCarDriver::upsideDownTime).Unit("seconds");
  s.Field("lostDistance", &TrafficCarDriver::lostDistance).Unit("metres");
  s.Field("blockedResetTime", &TrafficCarDriver::blockedResetTime).Unit("seconds");
  s.Field("playerTag", &TrafficCarDriver::playerTag);
  s.Field("autoReset", &TrafficCarDriver::autoReset);
  s.Field("state", &TrafficCarDriver::state);
  s.Field("speed", &TrafficCarDriver::speed).Unit("km/h");
  s.Field("targetSpeed", &TrafficCarDriver::targetSpeed).Unit("km/h");
  s.Field("steer", &TrafficCarDriver::steer);
  s.Field("throttle", &TrafficCarDriver::throttle);
  s.Field("brake", &TrafficCarDriver::brake);
  s.Field("distanceAlong", &TrafficCarDriver::distanceAlong).Unit("metres");
  s.Field("lateralError", &TrafficCarDriver::lateralError).Unit("metres");
  s.Field("obstacleDistance", &TrafficCarDriver::obstacleDistance).Unit("metres");
  s.Field("obstacleIsPlayer", &TrafficCarDriver::obstacleIsPlayer);
  s.Field("reachedEnd", &TrafficCarDriver::reachedEnd);
  s.Field("resetRequested", &TrafficCarDriver::resetRequested);
  s.Field("resetReason", &TrafficCarDriver::resetReason);
  s.Op("ResetOnPath", &TrafficCarDriver::ResetOnPath);
  s.Op("ClearResetRequest", &TrafficCarDriver::ClearResetRequest);
}

TrafficCarDriver::TrafficCarDriver() = default;
TrafficCarDriver::~TrafficCarDriver() = default;

VehicleController* TrafficCarDriver::Vehicle() {
  if (!vehicle_) vehicle_ = entity().GetComponent<VehicleController>();
  return vehicle_.get();
}

PhysicsWorld& TrafficCarDriver::Physics() {
  if (!physics_) physics_ = &world().System<PhysicsWorld>();
  return *physics_;
}

Rigidbody* TrafficCarDriver::Body() {
  if (!body_) body_ = entity().GetComponent<Rigidbody>();
  return body_.get();
}

void TrafficCarDriver::SetPath(WaypointPath* p) {
  path = p;
  located_ = false;
  reachedEnd = false;
}

void TrafficCarDriver::OnEnable() {
  located_ = false;
  ResetTimers();
}

void TrafficCarDriver::Start() { Measure(); }

void TrafficCarDriver::OnDisable() {
  // The car is handed back: no pedal stays pressed.
  if (VehicleController* vc = vehicle_.get()) vc->ClearOverride();
  state = kWait;
}

void TrafficCarDriver::ResetTimers() {
  stuckTimer_ = stoppedTimer_ = upsideTimer_ = lostTimer_ = blockedTimer_ = reverseTimer_ = 0;
  cleanRun_ = 0;
  reverseTries_ = 0;
}

// The car's measures from its wheels and colliders: the rear axle (where the steering
// geometry is taken from), the wheel base, and the front bumper the sensors start at.
void TrafficCarDriver::Measure() {
  measured_ = true;
  VehicleController* vc = Vehicle();
  Rigidbody* rb = Body();
  const Transform& car = transform();
  float front = 0, rear = 0;
  int nf = 0, nr = 0;
  if (vc)
    for (const VehicleWheel& w : vc->wheels) {
      Entity* we = w.wheel.get();
      if (!we) continue;
      float z = car.InverseTransformPoint(we->transform().position()).z;
      if (w.front)
        front += z, ++nf;
      else
        rear += z, ++nr;
    }
  if (nr > 0) rearZ_ = rear / nr;
  if (nf > 0 && nr > 0) wheelBase_ = std::max(front / nf - rear / nr, kMinWheelBase);

  Vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  auto add = [&](const Transform& t, const Vec3& p) {
    Vec3 q = car.InverseTransformPoint(t.TransformPoint(p));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  };
  for (Collider* c : entity().GetComponentsInChildren<Collider>(true)) {
    if (c->isTrigger || c->entity().GetComponentInParent<Rigidbody>() != rb) continue;
    const Transform& t = c->entity().transform();
    Vec3 half(0);
    if (auto* box = dynamic_cast<BoxCollider*>(c))
      half = box->size * 0.5f;
    else if (auto* ball = dynamic_cast<SphereCollider*>(c))
      half = Vec3(ball->radius);
    for (int k = 0; k < 8; ++k)
      add(t, c->center + Vec3(k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z));
  }
  if (hi.z > lo.z) {
    frontZ_ = hi.z;
    halfWidth_ = std::max(std::abs(lo.x), std::abs(hi.x));
  }
}

void TrafficCarDriver::FixedUpdate() {
  VehicleController* vc = Vehicle();
  Rigidbody* rb = Body();
  if (!vc || !rb) {
    if (!warned_)
      world().log().Warning("TrafficCarDriver on " + EntityPathOf(&entity()) +
                            " has no VehicleController and Rigidbody to drive");
    warned_ = true;
    return;
  }
  if (!measured_) Measure();
  const float dt = world().time().fixedDeltaTime;
  Transform& t = transform();
  const float v = vc->forwardSpeed() / kKmhPerMs;
  speed = v * kKmhPerMs;
  obstacleDistance = -1;
  obstacleIsPlayer = false;

  upsideTimer_ = t.up().y < kUpsideDownUp ? upsideTimer_ + dt : 0.0f;
  if (upsideTimer_ >= upsideDownTime) RequestReset(TrafficResetReason::UpsideDown);

  WaypointPath* lane = path.get();
  if (!lane || lane->length() <= 0 || resetRequested) {
    state = kWait;
    targetSpeed = 0;
    steer = 0;
    Pedals(*vc, 0, v, false);
    return;
  }

  // 1. Locate: the rear axle on the lane; an open lane's end leads into its next one.
  const Vec3 rear = t.TransformPoint(Vec3(0, 0, rearZ_));
  WaypointPath::Spot spot;
  for (int hop = 0; hop < 2; ++hop) {
    if (located_) {
      spot = lane->NearestAround(rear, distanceAlong, kSearchWindow + std::abs(v) * dt);
      if (spot.distance > 2 * laneTolerance) {
        WaypointPath::Spot anywhere = lane->Nearest(rear);
        if (anywhere.distance + 1 < spot.distance) spot = anywhere;
      }
    } else {
      spot = lane->Nearest(rear);
    }
    located_ = true;
    reachedEnd = false;
    if (LaneLoops(*lane) || spot.s < lane->length() - kEndReach) break;
    WaypointPath* next = lane->next.get();
    if (!next || next == lane || next->length() <= 0 || hop > 0) {
      reachedEnd = true;
      break;
    }
    SetPath(next);
    lane = next;
  }
  distanceAlong = spot.s;
  lateralError = spot.lateral;
  const bool offLane = spot.distance > laneTolerance;
  lostTimer_ = spot.distance > lostDistance ? lostTimer_ + dt : 0.0f;
  if (lostTimer_ >= kLostDelay) RequestReset(TrafficResetReason::Lost);

  // 2. Steer: pure pursuit from the rear axle to a point further on along the lane.
  const float lookAhead =
      std::max({lookAheadMin + lookAheadTime * std::max(v, 0.0f), spot.distance, kMinLookAhead});
  const Vec3 aim = glm::inverse(t.rotation()) * (AheadOnLane(*lane, spot.s + lookAhead) - rear);
  const float reach = std::max(std::hypot(aim.x, aim.z), kMinReach);
  const float alpha = std::atan2(aim.x, aim.z);
  const float wheelAngle = glm::degrees(std::atan(2 * wheelBase_ * std::sin(alpha) / reach));
  // The vehicle turns its wheels less at speed; ask for the share of what it allows.
  const DrivingBehaviour& behaviour = world().System<VehicleSettings>().behaviour();
  const float speedShare = std::clamp(std::abs(speed) / std::max(vc->maxSpeed, 1.0f), 0.0f, 1.0f);
  const float maxAngle =
      std::max(vc->maxSteerAngle * (1 - (1 - behaviour.highSpeedSteer) * speedShare), kMinSteerAngle);
  float wantSteer = std::clamp(wheelAngle / maxAngle, -1.0f, 1.0f);
  if (aim.z < 0) wantSteer = aim.x >= 0 ? 1.0f : -1.0f;  // the lane is behind: full lock round

  // 3. Plan the speed.
  float want = std::max(std::min(maxSpeed, lane->speedLimit), 0.0f) / kKmhPerMs;
  const float braking = std::max(comfortBrake, kMinBrake);
  const float horizon = v * v / (2 * braking) + kPlanMargin;
  want = std::min(want, lane->SpeedAhead(spot.s, horizon, lateralAccel, braking));
  if (offLane) want = std::min(want, returnSpeed / kKmhPerMs);
  if (reachedEnd) want = 0;

  // 4. Sense what is ahead.
  PhysicsScene& scene = Physics().scene();
  uint32_t mask = PhysicsWorld::kDefaultRaycastLayers;
  if (scene.alive(rb->handle())) mask &= scene.BodyCollisionMask(rb->handle());
  const Obstacle ob = Sense(*lane, spot.s + (frontZ_ - rearZ_), v, mask);
  int mode = offLane ? kReturn : kCruise;
  bool emergency = false;
  if (ob.hit) {
    const float gap = ob.player ? playerStopGap : stopGap;
    const float lead = std::max(ob.speed, 0.0f);
    const float room = ob.distance - gap - timeGap * lead;
    const float allowed = room > 0 ? std::sqrt(lead * lead + 2 * braking * room) : 0.0f;
    if (allowed < want) {
      want = allowed;
      obstacleDistance = ob.distance;
      obstacleIsPlayer = ob.player;
      mode = ob.player ? kYieldPlayer : allowed < kStoppedSpeed ? kStop : kFollow;
    }
    emergency = ob.distance < gap * kEmergencyShare;
  }
  if (reachedEnd) mode = kWait;
  targetSpeed = want * kKmhPerMs;

  // 5. Recover: count the time it wants to move and does not; back out, then ask for a reset.
  const bool still = std::abs(v) < kStillSpeed;
  const bool blockedOffLane = offLane && ob.hit && !ob.solid && want < kMoveSpeed;
  const bool trying = want > kMoveSpeed || blockedOffLane;
  if (reverseTimer_ > 0)
    reverseTimer_ -= dt;
  else if (trying && still)
    stuckTimer_ += dt;
  if (v > kMoveSpeed && reverseTimer_ <= 0) {
    cleanRun_ += v * dt;
    if (cleanRun_ > kCleanRun) stuckTimer_ = 0, reverseTries_ = 0;
  } else if (still) {
    cleanRun_ = 0;
  }
  if (reverseTimer_ <= 0 && reverseTries_ < kMaxBackOuts &&
      stuckTimer_ >= kBackOutAfter * (reverseTries_ + 1)) {
    reverseTimer_ = kBackOutTime;
    ++reverseTries_;
  }
  if (stuckTimer_ >= stuckTime) RequestReset(TrafficResetReason::Stuck);
  blockedTimer_ = mode == kStop && still ? blockedTimer_ + dt : 0.0f;
  if (blockedResetTime > 0 && blockedTimer_ >= blockedResetTime) RequestReset(TrafficResetReason::Blocked);

  if (reverseTimer_ > 0 && !resetRequested) {
    // Backing out with the wheels the other way turns the nose towards the lane.
    state = kReverse;
    steer = -wantSteer;
    throttle = kBackOutThrottle;
    brake = 0;
    vc->OverrideInput(-kBackOutThrottle, 0, steer, 0, 0);
    return;
  }
  state = mode;
  steer = wantSteer;
  // 6. Pedals.
  Pedals(*vc, resetRequested ? 0.0f : want, v, emergency);
}

void TrafficCarDriver::Pedals(VehicleController& vc, float wantMs, float speedMs, bool emergency) {
  const float err = (wantMs - speedMs) * kKmhPerMs;
  throttle = brake = 0;
  if (emergency || (wantMs < kStoppedSpeed && speedMs < kHoldSpeed))
    brake = 1;
  else if (err > 0)
    throttle = std::clamp(err * kThrottlePerKmh, 0.0f, 1.0f);
  else if (-err > kBrakeDeadband)
    brake = std::clamp((-err - kBrakeDeadband) * kBrakePerKmh, 0.0f, 1.0f);
  vc.OverrideInput(throttle, brake, steer, 0, 0);
}

TrafficCarDriver::Obstacle TrafficCarDriver::Sense(const WaypointPath& lane, float frontS, float speedMs,
                                                   uint32_t mask) {
  const Transform& t = transform();
  Obstacle best;
  // Along the lane ahead, ray after ray, at bumper height.
  Vec3 from = t.TransformPoint(Vec3(0, sensorHeight, frontZ_ - kSensorInside));
  float travelled = -kSensorInside;  // distances are from the bumper
  float s = frontS;
  for (int k = 0; k < kMaxLaneRays && travelled < sensorRange; ++k) {
    s += kLaneRayStep;
    Vec3 to = AheadOnLane(lane, s) + kUp * sensorHeight;
    float len = glm::length(to - from);
    if (travelled + len > sensorRange && len > 0) {
      to = from + (to - from) * ((sensorRange - travelled) / len);
      len = sensorRange - travelled;
    }
    if (Cast(from, to, mask, best, travelled)) break;
    travelled += len;
    from = to;
  }
  // From the front corners along the heading: what the car is about to touch, also when
  // it is not on the lane.
  const Vec3 fwd = t.forward();
  const float reach =
      std::min(sensorRange, kCornerRayMin + std::max(speedMs, 0.0f) * kCornerRayTime) + kSensorInside;
  for (float side : {-1.0f, 1.0f}) {
    Vec3 corner =
        t.TransformPoint(Vec3(side * halfWidth_ * kCornerInset, sensorHeight, frontZ_ - kSensorInside));
    Obstacle o;
    if (Cast(corner, corner + fwd * reach, mask, o, -kSensorInside) &&
        (!best.hit || o.distance < best.distance))
      best = o;
  }
  return best;
}

bool TrafficCarDriver::Cast(const Vec3& from, const Vec3& to, uint32_t mask, Obstacle& out, float before) {
  const Vec3 d = to - from;
  const float len = glm::length(d);
  if (len <= kRayStepPast) return false;
  const Vec3 dir = d / len;
  PhysicsWorld& physics = Physics();
  const Rigidbody* own = body_.get();
  float done = 0;
  for (int pass = 0; pass < kMaxRayPasses && done < len; ++pass) {
    RaycastHit hit;
    if (!physics.Raycast(from + dir * done, dir, hit, len - done, mask, false)) return false;
    done += hit.distance;
    // Its own body and the road surface are looked past.
    if ((own && hit.rigidbody == own) || hit.normal.y > kGroundNormal) {
      done += kRayStepPast;
      continue;
    }
    Entity* e = hit.rigidbody ? &hit.rigidbody->entity() : hit.entity();
    out.hit = true;
    out.distance = before + done;
    out.player = e && (e->CompareTag(playerTag) || e->Root().CompareTag(playerTag));
    out.solid = hit.rigidbody && !hit.rigidbody->isKinematic;
    out.speed = out.solid ? glm::dot(hit.rigidbody->GetVelocity(), transform().forward()) : 0.0f;
    return true;
  }
  return false;
}

void TrafficCarDriver::RequestReset(TrafficResetReason why) {
  if (resetRequested) return;
  resetRequested = true;
  resetReason = static_cast<int>(why);
  if (onResetRequested)
    onResetRequested(*this);
  else if (autoReset)
    ResetOnPath();
}

void TrafficCarDriver::ResetOnPath() {
  WaypointPath* lane = path.get();
  Rigidbody* rb = Body();
  if (lane && rb && lane->length() > 0) {
    const Transform& t = transform();
    float s = located_ ? distanceAlong : lane->Nearest(t.TransformPoint(Vec3(0, 0, rearZ_))).s;
    // The car's origin sits ahead of its rear axle.
    s = lane->Wrap(s - rearZ_);
    Vec3 dir = lane->DirectionAt(s);
    rb->Teleport(lane->PointAt(s) + kUp * kResetLift, LookRotation(dir, kUp));
    located_ = false;
  }
  ClearResetRequest();
}

void TrafficCarDriver::ClearResetRequest() {
  resetRequested = false;
  resetReason = static_cast<int>(TrafficResetReason::None);
  ResetTimers();
}

}  // namespace kc
