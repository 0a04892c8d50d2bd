/*
 * Sends the owner's car state over the network and replays it on the other copies. On the owner,
 * FixedUpdate measures velocities from step to step and LateUpdate captures, throttles and sends a
 * state. On a remote copy the network view hands payloads to Receive, which feeds the
 * interpolator, and Update samples it and applies the result to the transform, controller and
 * wheels. OnCreate picks the role once and must find a network view, or the three update methods
 * do nothing.
 */
#include "platform/net/VehicleNetworkSync.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {

KC_COMPONENT(VehicleNetworkSync);

void VehicleNetworkSync::Describe(Schema<VehicleNetworkSync>& s) {
  s.Field("sendRate", &VehicleNetworkSync::sendRate).Unit("per second");
  s.Field("idleSendRate", &VehicleNetworkSync::idleSendRate).Unit("per second");
  s.Field("interpolationDelay", &VehicleNetworkSync::interpolationDelay).Unit("seconds");
  s.Field("extrapolationLimit", &VehicleNetworkSync::extrapolationLimit).Unit("seconds");
  s.Field("snapDistance", &VehicleNetworkSync::snapDistance).Unit("metres");
}

void VehicleNetworkSync::OnCreate() {
  view_ = entity().GetComponent<NetworkView>();
  vehicle_ = entity().GetComponent<VehicleController>();
  body_ = entity().GetComponent<Rigidbody>();
  if (!view_) {
    world().log().Warning("VehicleNetworkSync on " + EntityPathOf(&entity()) + " has no network view");
    return;
  }
  setUp_ = true;
  remote_ = !view_->IsMine();
  if (vehicle_) {
    // A missing wheel still gets an identity entry, so wheelRest_ and wheelSpin_ keep the same
    // indices as the controller's wheels.
    wheelRest_.clear();
    for (const VehicleWheel& w : vehicle_->wheels)
      wheelRest_.push_back(w.wheel ? w.wheel->transform().localRotation() : Quat(1, 0, 0, 0));
    wheelSpin_.assign(wheelRest_.size(), 0.0f);
  }
  if (!remote_) return;
  // Another peer drives this car: here it is moved, not simulated, and nobody steers it.
  if (vehicle_) {
    vehicle_->registerAsPlayerVehicle = false;
    vehicle_->canControl = false;
  }
  if (body_) {
    body_->isKinematic = true;
    body_->useGravity = false;
  }
  // The settings are copied here once; changing the fields later does not reach the interpolator.
  SnapshotInterpolator::Settings st;
  st.delay = interpolationDelay;
  st.extrapolationLimit = extrapolationLimit;
  st.snapDistance = snapDistance;
  interp_ = SnapshotInterpolator(st);
  // The receiver holds a Ref and tests it on each call, so a payload that comes when the component
  // no longer resolves is dropped.
  Ref<VehicleNetworkSync> self(this);
  view_->SetStateReceiver([self](std::span<const uint8_t> payload, int) {
    if (VehicleNetworkSync* s = self.get()) s->Receive(payload);
  });
}

void VehicleNetworkSync::OnDestroy() {
  // Only a remote copy installed a receiver, so only a remote copy clears it.
  if (view_ && remote_) view_->SetStateReceiver(nullptr);
}

DrivingState VehicleNetworkSync::Capture() const {
  DrivingState s;
  // The pose is the one of the last physics step: stamped with that moment, not the frame's.
  const Time& t = world().time();
  // The time since the last step is in scaled seconds and is divided by the time scale to get real
  // ones: 0.012 s at scale 0.5 is 0.024 s ago. The 0.01 floor avoids dividing by zero at scale 0.
  s.time = t.realTime - std::max(0.0, t.time - t.fixedTime) / std::max(t.timeScale, 0.01f);
  s.position = transform().position();
  s.rotation = transform().rotation();
  // How the car moved over the last physics step: unlike the body's velocity right
  // after a step, it holds no leftover of the suspension's push against gravity.
  if (haveStep_) {
    s.velocity = stepVelocity_;
    s.angularVelocity = stepAngular_;
  } else if (body_) {
    s.velocity = body_->GetVelocity();
    s.angularVelocity = body_->GetAngularVelocity();
  }
  if (vehicle_) {
    s.steer = vehicle_->steerInput;
    s.throttle = vehicle_->throttleInput;
    s.brake = vehicle_->brakeInput;
    s.handbrake = vehicle_->handbrakeInput > 0.5f;
    s.reverse = vehicle_->direction < 0;
    s.engineRunning = vehicle_->engineRunning;
    s.flame = vehicle_->flameOn;
    s.gear = vehicle_->gear;
  }
  return s;
}

void VehicleNetworkSync::FixedUpdate() {
  if (!setUp_ || remote_) return;
  const Vec3 p = transform().position();
  const Quat q = transform().rotation();
  const float dt = world().time().fixedDeltaTime;
  if (stepSeen_ && dt > 0) {
    Vec3 v = (p - stepPosition_) / dt;
    // With a 0.02 s step this drops the velocity of a move longer than 4 m.
    if (glm::length(v) > 200) v = Vec3(0);  // a teleport
    Quat d = q * glm::inverse(stepRotation_);
    // A quaternion and its negative are the same rotation; keeping w positive picks the turn of at
    // most half a circle.
    if (d.w < 0) d = -d;
    // Rounding can push w slightly past 1, where acos gives NaN.
    float angle = 2 * std::acos(std::clamp(d.w, -1.0f, 1.0f));
    Vec3 axis(d.x, d.y, d.z);
    float len = glm::length(axis);
    stepVelocity_ = v;
    // With almost no rotation the axis has no usable length to divide by, so the spin is zero.
    stepAngular_ = len > 1e-6f ? axis / len * (angle / dt) : Vec3(0);
    haveStep_ = true;
  }
  stepPosition_ = p;
  stepRotation_ = q;
  stepSeen_ = true;
}

void VehicleNetworkSync::LateUpdate() {
  if (!setUp_ || remote_) return;
  NetClient* client = world().FindSystem<NetClient>();
  if (!client || !client->inRoom()) return;
  const double now = world().time().realTime;
  if (now + 1e-4 < nextSend_) return;
  DrivingState s = Capture();
  const bool still = glm::length(s.velocity) < 0.05f && glm::length(s.angularVelocity) < 0.05f;
  // The absolute dot product treats a quaternion and its negative as the same pose.
  const bool same = sentOnce_ && glm::length(s.position - lastSent_.position) < 0.005f &&
                    std::abs(glm::dot(s.rotation, lastSent_.rotation)) > 0.99999f &&
                    s.steer == lastSent_.steer && s.throttle == lastSent_.throttle && s.brake == lastSent_.brake &&
                    s.engineRunning == lastSent_.engineRunning;
  const double interval = 1.0 / std::max(sendRate, 0.1f);
  // An unchanged, standing car is looked at again after each normal interval but sent only at the
  // idle rate: with the defaults, checked every 0.05 s and sent about once a second.
  if (still && same && now - lastSent_.time + 1e-4 < 1.0 / std::max(idleSendRate, 0.01f)) {
    nextSend_ = now + interval;
    return;
  }
  client->SendState(*view_, EncodeDrivingState(s));
  lastSent_ = s;
  sentOnce_ = true;
  ++sent_;
  // Counting from the due time, not from now, keeps the average rate: due at 1.00 and sent at
  // 1.01, the next is due at 1.05. After a long gap the line below restarts from now, so no burst
  // follows.
  nextSend_ = nextSend_ + interval;
  if (nextSend_ < now) nextSend_ = now + interval;
}

void VehicleNetworkSync::Receive(std::span<const uint8_t> payload) {
  DrivingState s;
  if (!DecodeDrivingState(payload, s)) {
    world().log().Warning("VehicleNetworkSync on " + EntityPathOf(&entity()) + ": a driving state that does not read");
    return;
  }
  ++received_;
  // The local arrival time goes in beside the sender's own time stamp, and Update samples on the
  // same local clock.
  interp_.Push(s, world().time().realTime);
}

void VehicleNetworkSync::Update() {
  if (!setUp_ || !remote_) return;
  DrivingState s;
  if (interp_.Sample(world().time().realTime, s)) Apply(s);
}

void VehicleNetworkSync::Apply(const DrivingState& s) {
  // Unscaled, because the states are sampled on real time and the wheels must roll at that pace.
  const float dt = world().time().unscaledDeltaTime;
  transform().SetPositionAndRotation(s.position, s.rotation);
  if (!vehicle_) return;
  const Vec3 forward = s.rotation * kForward;
  const float forwardSpeed = glm::dot(s.velocity, forward);
  // Metres per second to km/h: 10 becomes 36.
  vehicle_->speed = glm::length(s.velocity) * 3.6f;
  vehicle_->steerInput = s.steer;
  vehicle_->throttleInput = s.throttle;
  vehicle_->brakeInput = s.brake;
  vehicle_->handbrakeInput = s.handbrake ? 1.0f : 0.0f;
  vehicle_->direction = s.reverse ? -1 : 1;
  vehicle_->gear = s.gear;
  vehicle_->engineRunning = s.engineRunning;
  vehicle_->flameOn = s.flame;
  // Wheels: turned by the steering, spun by the distance rolled.
  for (size_t i = 0; i < vehicle_->wheels.size() && i < wheelRest_.size(); ++i) {
    const VehicleWheel& w = vehicle_->wheels[i];
    Entity* we = w.wheel.get();
    if (!we) continue;
    // Angle is distance over radius: 10 m/s for 0.02 s on a 0.4 m wheel adds 0.5 radians. fmod
    // keeps the sum within one turn so that the float does not lose precision.
    wheelSpin_[i] = std::fmod(wheelSpin_[i] + forwardSpeed / std::max(w.radius, 0.05f) * dt, 2 * 3.14159265f);
    Quat steer = w.steer ? glm::angleAxis(glm::radians(s.steer * vehicle_->maxSteerAngle), kUp) : Quat(1, 0, 0, 0);
    Quat spin = glm::angleAxis(wheelSpin_[i], kRight);
    // Read from the right: spin about the wheel's own axle, then the rest rotation, then steering
    // about the parent's up axis.
    we->transform().SetLocalRotation(steer * wheelRest_[i] * spin);
  }
}

}  // namespace kc
