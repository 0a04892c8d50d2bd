#include "platform/drone/DroneController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace kc {

KC_COMPONENT(DroneController);

namespace {

// A climb stick nearer the centre than this holds the height.
constexpr float kClimbStickHold = 0.01f;
// Thrust is scaled up by the tilt only to this much of it: a drone on its side cannot
// make up its weight.
constexpr float kMinLiftShare = 0.3f;
// Moved further than this (metres) between two steps: it was put somewhere by the game,
// and holds its new height and heading.
constexpr float kTeleportDistance = 3;
// Gravity weaker than this (m/s^2) has no "down" to level against: world up is used.
constexpr float kMinGravity = 1e-3f;
constexpr float kMinAxisLength = 1e-3f;
constexpr float kMinErrorAngle = 1e-5f;  // radians
constexpr float kDroneMass = 1.2f;       // kilograms, of a body made for a drone without one

float Axis(const InputState& in, KeyCode plus, KeyCode plus2, KeyCode minus, KeyCode minus2) {
  float v = 0;
  if (in.GetKey(plus) || (plus2 != KeyCode::None && in.GetKey(plus2))) v += 1;
  if (in.GetKey(minus) || (minus2 != KeyCode::None && in.GetKey(minus2))) v -= 1;
  return v;
}

float Stick(float v, float deadZone) {
  if (!std::isfinite(v)) return 0;
  v = std::clamp(v, -1.0f, 1.0f);
  return std::abs(v) < deadZone ? 0.0f : v;
}

}  // namespace

void DroneController::Describe(Schema<DroneController>& s) {
  s.Field("motorOn", &DroneController::motorOn);
  s.Field("keyboardControl", &DroneController::keyboardControl);
  s.Field("maxTilt", &DroneController::maxTilt).Unit("degrees");
  s.Field("maxYawRate", &DroneController::maxYawRate).Unit("degrees per second");
  s.Field("maxClimbRate", &DroneController::maxClimbRate).Unit("m/s");
  s.Field("maxDescentRate", &DroneController::maxDescentRate).Unit("m/s");
  s.Field("maxThrust", &DroneController::maxThrust).Unit("g");
  s.Field("attitudeStiffness", &DroneController::attitudeStiffness).Unit("per second");
  s.Field("attitudeDamping", &DroneController::attitudeDamping).Unit("per second");
  s.Field("verticalResponse", &DroneController::verticalResponse).Unit("per second");
  s.Field("altitudeHoldGain", &DroneController::altitudeHoldGain).Unit("per second");
  s.Field("maxSpeed", &DroneController::maxSpeed).Unit("m/s");
  s.Field("speedTilt", &DroneController::speedTilt).Unit("degrees per m/s");
  s.Field("horizontalDrag", &DroneController::horizontalDrag).Unit("per second");
  s.Field("stickDeadZone", &DroneController::stickDeadZone);
  s.Field("rotors", &DroneController::rotors);
  s.Field("rotorSpeed", &DroneController::rotorSpeed).Unit("degrees per second");
  s.Field("leftStick", &DroneController::leftStick);
  s.Field("rightStick", &DroneController::rightStick);
  s.Field("holdAltitude", &DroneController::holdAltitude).Unit("metres");
  s.Field("altitude", &DroneController::altitude).Unit("metres");
  s.Field("verticalSpeed", &DroneController::verticalSpeed).Unit("m/s");
  s.Field("horizontalSpeed", &DroneController::horizontalSpeed).Unit("m/s");
  s.Field("thrust", &DroneController::thrust).Unit("g");
  s.Op("StartMotors", &DroneController::StartMotors);
  s.Op("StopMotors", &DroneController::StopMotors);
  s.Op("ToggleMotors", &DroneController::ToggleMotors);
  s.Op("SetMotorOn", &DroneController::SetMotorOn);
  s.Op("SetYawInput", &DroneController::SetYawInput);
  s.Op("SetClimbInput", &DroneController::SetClimbInput);
  s.Op("SetRollInput", &DroneController::SetRollInput);
  s.Op("SetPitchInput", &DroneController::SetPitchInput);
  s.Op("ReleaseSticks", &DroneController::ReleaseSticks);
  s.Op("HoldHere", &DroneController::HoldHere);
}

void DroneController::OnCreate() {
  body_ = entity().GetComponent<Rigidbody>();
  if (!body_) {
    Rigidbody* rb = entity().AddComponent<Rigidbody>();
    rb->mass = kDroneMass;
    rb->useGravity = false;
    body_ = rb;
  }
}

void DroneController::OnEnable() {
  if (Rigidbody* rb = Body()) rb->neverSleep = true;
  HoldHere();
}

Rigidbody* DroneController::Body() {
  if (!body_) body_ = entity().GetComponent<Rigidbody>();
  return body_.get();
}

void DroneController::StartMotors() { SetMotorOn(true); }
void DroneController::StopMotors() { SetMotorOn(false); }
void DroneController::ToggleMotors() { SetMotorOn(!motorOn); }

void DroneController::SetMotorOn(bool on) {
  // Started again, it holds where it is rather than where the motors stopped.
  if (on && !motorOn) HoldHere();
  motorOn = on;
}

void DroneController::ReleaseSticks() {
  leftStick = Vec2(0);
  rightStick = Vec2(0);
}

void DroneController::HoldHere() {
  Vec3 up = kUp;
  if (PhysicsWorld* pw = world().FindSystem<PhysicsWorld>()) {
    Vec3 g = pw->gravity();
    if (glm::length(g) > kMinGravity) up = -glm::normalize(g);
  }
  holdAltitude = glm::dot(transform().position(), up);
  lastPosition_ = transform().position();
  climbing_ = false;
}

DroneSticks DroneController::ReadSticks() const {
  DroneSticks s = scripted_;
  s.yaw += Stick(leftStick.x, stickDeadZone);
  s.climb += Stick(leftStick.y, stickDeadZone);
  s.roll += Stick(rightStick.x, stickDeadZone);
  s.pitch += Stick(rightStick.y, stickDeadZone);
  if (keyboardControl) {
    const InputState& in = world().System<Input>();
    s.pitch += Axis(in, KeyCode::W, KeyCode::None, KeyCode::S, KeyCode::None);
    s.roll += Axis(in, KeyCode::D, KeyCode::None, KeyCode::A, KeyCode::None);
    s.yaw += Axis(in, KeyCode::E, KeyCode::RightArrow, KeyCode::Q, KeyCode::LeftArrow);
    s.climb += Axis(in, KeyCode::Space, KeyCode::UpArrow, KeyCode::LeftShift, KeyCode::DownArrow);
  }
  auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
  return {unit(s.pitch), unit(s.roll), unit(s.yaw), unit(s.climb)};
}

// One fixed step, before the physics step that moves the drone:
//   1. its weight, when the body's own gravity is off;
//   2. a pose the game moved it to is taken as the one to hold;
//   3. with the motors on: the attitude wanted (the tilt that reaches the speed the sticks
//      ask for, none when released, so it brakes its drift) turns the drone through its motors' torque; the
//      climb rate wanted (the stick's, or one back to the held height) sets the thrust
//      along its up axis; the air slows its horizontal motion.
void DroneController::FixedUpdate() {
  Rigidbody* rb = Body();
  if (!rb || rb->isKinematic || !rb->IsActiveAndEnabled()) return;
  Fly(*rb, ReadSticks());
}

void DroneController::Fly(Rigidbody& rb, const DroneSticks& in) {
  PhysicsWorld& physics = world().System<PhysicsWorld>();
  const Vec3 g = physics.gravity();
  const float gm = glm::length(g);
  const Vec3 up = gm > kMinGravity ? -g / gm : kUp;
  if (!rb.useGravity) rb.AddForce(g, ForceMode::Acceleration);

  Transform& t = transform();
  const Vec3 pos = t.position();
  if (stepped_ && glm::length(pos - lastPosition_) > kTeleportDistance) HoldHere();
  lastPosition_ = pos;
  stepped_ = true;

  const Vec3 v = rb.GetVelocity();
  altitude = glm::dot(pos, up);
  verticalSpeed = glm::dot(v, up);
  const Vec3 vh = v - up * verticalSpeed;
  horizontalSpeed = glm::length(vh);
  if (!motorOn) {
    thrust = 0;
    climbing_ = false;
    return;
  }

  // The heading frame: the drone's forward laid flat (its up tipped back when it points
  // straight up or down).
  const Quat q = t.rotation();
  Vec3 fwd = q * kForward;
  fwd -= up * glm::dot(fwd, up);
  if (glm::length(fwd) < kMinAxisLength) {
    fwd = -(q * kUp);
    fwd -= up * glm::dot(fwd, up);
  }
  if (glm::length(fwd) < kMinAxisLength) fwd = kForward;
  fwd = glm::normalize(fwd);
  const Vec3 right = glm::normalize(glm::cross(up, fwd));
  const Quat heading = LookRotation(fwd, up);

  // Attitude: the sticks ask for a horizontal velocity (none when released); the tilt is
  // the one that holds that speed against the air, plus a share of the speed still missing.
  const float tiltLimit = std::max(maxTilt, 0.0f);
  auto tilt = [&](float stick, float speed) {
    float wanted = stick * maxSpeed;
    float hold = glm::degrees(std::atan2(horizontalDrag * wanted, std::max(gm, kMinGravity)));
    return std::clamp(hold + (wanted - speed) * speedTilt, -tiltLimit, tiltLimit);
  };
  const float pitch = tilt(in.pitch, glm::dot(vh, fwd));
  const float roll = tilt(in.roll, glm::dot(vh, right));
  const Quat want = heading * AngleAxis(pitch, kRight) * AngleAxis(-roll, kForward);
  Quat err = want * glm::inverse(q);
  if (err.w < 0) err = -err;
  Vec3 rate(0);
  const float angle = 2 * std::acos(std::clamp(err.w, -1.0f, 1.0f));
  if (angle > kMinErrorAngle)
    rate = Vec3(err.x, err.y, err.z) / std::sin(angle / 2) * angle * attitudeStiffness;
  rate -= up * glm::dot(rate, up);  // the heading turns only by the yaw stick
  rate += up * glm::radians(in.yaw * maxYawRate);
  rb.AddTorque((rate - rb.GetAngularVelocity()) * attitudeDamping, ForceMode::Acceleration);

  // Height: the stick's climb rate; released, back to the height it was let go at.
  float wantClimb = 0;
  if (std::abs(in.climb) > kClimbStickHold) {
    wantClimb = in.climb > 0 ? in.climb * maxClimbRate : in.climb * maxDescentRate;
    climbing_ = true;
  } else {
    if (climbing_) holdAltitude = altitude;
    climbing_ = false;
    wantClimb = std::clamp((holdAltitude - altitude) * altitudeHoldGain, -std::max(maxDescentRate, 0.0f),
                           std::max(maxClimbRate, 0.0f));
  }
  if (climbing_) holdAltitude = altitude;
  const float accel = (wantClimb - verticalSpeed) * verticalResponse;
  const Vec3 bodyUp = q * kUp;
  const float lift = std::max(glm::dot(bodyUp, up), kMinLiftShare);
  const float push = std::clamp((gm + accel) / lift, 0.0f, std::max(maxThrust, 0.0f) * gm);
  rb.AddForce(bodyUp * push, ForceMode::Acceleration);
  thrust = gm > kMinGravity ? push / gm : 0.0f;

  rb.AddForce(-vh * horizontalDrag, ForceMode::Acceleration);
}

void DroneController::Update() {
  if (rotors.empty()) return;
  if (motorOn)
    rotorAngle_ = Repeat(rotorAngle_ + rotorSpeed * std::max(thrust, 0.3f) * time().deltaTime, 360);
  // Neighbouring rotors turn opposite ways, as on a quadcopter.
  for (size_t i = 0; i < rotors.size(); ++i)
    if (Entity* r = rotors[i].get())
      r->transform().SetLocalRotation(AngleAxis(i % 2 ? -rotorAngle_ : rotorAngle_, kUp));
}

}  // namespace kc
