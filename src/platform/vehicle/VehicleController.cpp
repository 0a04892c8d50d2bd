#include "platform/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleSettings.h"

namespace kc {

KC_COMPONENT(VehicleController);

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMsToKmh = 3.6f;
constexpr float kSecondsPerMinute = 60.0f;

// ---- building the vehicle ----
constexpr float kDefaultCarMass = 1200;  // kilograms, of the body a car without one is given
// Tyre friction until the driving behaviour sets each wheel's grip (Bullet friction slip).
constexpr float kInitialFrictionSlip = 1.5f;
// The most a spring may push, in car weights.
constexpr float kMaxSuspensionForceInWeights = 3;
constexpr float kCentimetresPerMetre = 100;
constexpr float kMinSuspensionRest = 0.01f;  // metres
constexpr float kMinWheelRadius = 0.05f;     // metres
// A lighter body cannot carry the engine's and brakes' forces: it has no wheels.
constexpr float kMinCarMass = 1;  // kilograms
constexpr float kMinGravity = 1;             // m/s^2, for the suspension's strength
constexpr float kMinStiffness = 1;
// With no driven wheel the engine turns a wheel of this radius (metres).
constexpr float kDefaultDriveRadius = 0.34f;

// ---- reading the driver ----
// Below this speed (km/h) the down key reverses instead of braking, and up likewise.
constexpr float kDirectionChangeSpeed = 1;

// ---- steering ----
constexpr float kCounterSteerMinSpeed = 10;  // km/h forward before the wheels turn into a slide
constexpr float kSlideMinForward = 0.1f;     // m/s: the slide angle's floor on forward speed

// ---- gearbox and engine ----
constexpr float kShiftPause = 0.3f;  // seconds between two shifts
// A shift down waits until the lower gear would turn below this share of shiftUpRPM.
constexpr float kShiftDownMargin = 0.95f;
// Pulling away, the clutch lets the engine rev to this share of peakRPM at full throttle.
constexpr float kClutchSlipShareOfPeak = 0.6f;
// The torque curve: 1 at peakRPM, falling with the square of the distance from it (in
// shares of the rev range), never below the floor.
constexpr float kTorqueFalloff = 1.5f;
constexpr float kMinTorqueShare = 0.35f;

// ---- heat and fuel ----
constexpr float kMinHeatTimeConstant = 0.1f;  // seconds
// Load heats by half at idle revs and fully at top revs.
constexpr float kHeatAtIdleRevs = 0.5f;
constexpr float kHeatFromRevs = 0.5f;
// Fuel: a twentieth of full consumption idling; the rest grows with load and revs.
constexpr float kIdleFuelShare = 0.05f;
constexpr float kLoadFuelShare = 0.95f;
constexpr float kFuelAtIdleRevs = 0.3f;
constexpr float kFuelFromRevs = 0.7f;

// ---- wheels ----
// At or below this throttle the car coasts: its wheels roll against rollingResistance.
constexpr float kCoastThrottle = 0.01f;

// The tyres' own share of the grip is kept within this range.
constexpr float kMinTyreGrip = 0.1f;
constexpr float kMaxTyreGrip = 3.0f;

// ---- aids ----
constexpr float kMinDragSpeed = 0.01f;     // m/s
constexpr float kStabilityMinSpeed = 5;    // km/h
constexpr float kStabilityGain = 4.0f;     // yaw acceleration per rad/s of excess yaw, at full stability
constexpr float kMinWheelBase = 0.5f;      // metres
constexpr float kDefaultWheelBase = 2.5f;  // metres, without both axles
// Held on the brakes at a crawl (at least kHoldBrake of brake or handbrake, no more than
// kHoldThrottle, slower than kHoldMaxSpeed): the slope's pull is cancelled and this share
// of the motion left is taken off every step.
constexpr float kHoldBrake = 0.3f;
constexpr float kHoldThrottle = 0.01f;
constexpr float kHoldMaxSpeed = 1.0f;  // m/s
constexpr float kHoldStopShare = 0.5f;

// ---- outputs ----
// A car that moved faster than this between steps (m/s) was teleported: no speed reading.
constexpr float kTeleportSpeed = 200;

Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

// The wheels' rays: the scene's own ray test, blind to the car itself, to triggers and to
// layers the car does not collide with.
struct VehicleRaycaster : btVehicleRaycaster {
  PhysicsScene* scene = nullptr;
  BodyHandle chassis;
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    Vec3 a = FromBt(from), b = FromBt(to);
    float len = glm::length(b - a);
    RayHitInfo hit;
    if (len <= 0 ||
        !scene->Raycast(a, (b - a) / len, len, hit, scene->BodyCollisionMask(chassis), false, chassis))
      return nullptr;
    result.m_hitPointInWorld = ToBt(hit.point);
    result.m_hitNormalInWorld = ToBt(hit.normal);
    result.m_distFraction = hit.distance / len;
    return this;  // any non-null: the vehicle treats every hit as fixed ground
  }
};

void VehicleWheel::Describe(Schema<VehicleWheel>& s) {
  s.Field("wheel", &VehicleWheel::wheel);
  s.Field("steer", &VehicleWheel::steer);
  s.Field("power", &VehicleWheel::power);
  s.Field("handbrake", &VehicleWheel::handbrake);
  s.Field("front", &VehicleWheel::front);
  s.Field("radius", &VehicleWheel::radius).Unit("metres").Range(0.05, 5);
  s.Field("camber", &VehicleWheel::camber).Unit("degrees").Range(-30, 30);
}

void VehicleController::Describe(Schema<VehicleController>& s) {
  s.Field("wheels", &VehicleController::wheels);
  s.Field("registerAsPlayerVehicle", &VehicleController::registerAsPlayerVehicle);
  s.Field("suspensionRestLength", &VehicleController::suspensionRestLength).Unit("metres").Range(0.01, 5);
  s.Field("suspensionStiffness", &VehicleController::suspensionStiffness).Range(1, 1e4);
  s.Field("suspensionCompression", &VehicleController::suspensionCompression).Range(0, 1e4);
  s.Field("suspensionRelaxation", &VehicleController::suspensionRelaxation).Range(0, 1e4);
  s.Field("maxSuspensionTravel", &VehicleController::maxSuspensionTravel).Unit("metres").Range(0, 5);
  s.Field("rollInfluence", &VehicleController::rollInfluence).Range(0, 1);
  s.Field("engineTorque", &VehicleController::engineTorque).Unit("N m").Range(0, 1e5);
  s.Field("minRPM", &VehicleController::minRPM).Unit("rpm").Range(0, 1e5);
  s.Field("peakRPM", &VehicleController::peakRPM).Unit("rpm").Range(0, 1e5);
  s.Field("maxRPM", &VehicleController::maxRPM).Unit("rpm").Range(1, 1e5);
  s.Field("shiftUpRPM", &VehicleController::shiftUpRPM).Unit("rpm").Range(0, 1e5);
  s.Field("shiftDownRPM", &VehicleController::shiftDownRPM).Unit("rpm").Range(0, 1e5);
  s.Field("gearRatios", &VehicleController::gearRatios).Range(0.01, 100);
  s.Field("reverseRatio", &VehicleController::reverseRatio).Range(0.01, 100);
  s.Field("finalDrive", &VehicleController::finalDrive).Range(0.01, 100);
  s.Field("driveEfficiency", &VehicleController::driveEfficiency).Range(0, 1);
  s.Field("maxSpeed", &VehicleController::maxSpeed).Unit("km/h").Range(0, 1000);
  s.Field("maxReverseSpeed", &VehicleController::maxReverseSpeed).Unit("km/h").Range(0, 1000);
  s.Field("brakeForce", &VehicleController::brakeForce).Unit("N").Range(0, 1e6);
  s.Field("handbrakeForce", &VehicleController::handbrakeForce).Unit("N").Range(0, 1e6);
  s.Field("rollingResistance", &VehicleController::rollingResistance).Unit("N").Range(0, 1e5);
  s.Field("airDrag", &VehicleController::airDrag).Unit("N s^2/m^2").Range(0, 100);
  s.Field("maxSteerAngle", &VehicleController::maxSteerAngle).Unit("degrees").Range(0, 90);
  s.Field("tyreGrip", &VehicleController::tyreGrip).Range(0.1, 3);
  s.Field("idleHeat", &VehicleController::idleHeat).Range(-100, 1000);
  s.Field("maxLoadHeat", &VehicleController::maxLoadHeat).Range(-100, 1000);
  s.Field("ambientHeat", &VehicleController::ambientHeat).Range(-100, 1000);
  s.Field("heatTimeConstant", &VehicleController::heatTimeConstant).Unit("seconds").Range(0.1, 1e5);
  s.Field("fuelTankCapacity", &VehicleController::fuelTankCapacity).Range(0, 1e4);
  s.Field("fuelConsumption", &VehicleController::fuelConsumption).Unit("per second").Range(0, 100);
  s.Field("exhaustFlame", &VehicleController::exhaustFlame);
  s.Field("flameThrottle", &VehicleController::flameThrottle).Range(0, 1);
  s.Field("exhaustFlames", &VehicleController::exhaustFlames);
  s.Field("speed", &VehicleController::speed).Unit("km/h").Range(-1000, 1000);
  s.Field("direction", &VehicleController::direction);
  s.Field("throttleInput", &VehicleController::throttleInput).Range(-1, 1);
  s.Field("brakeInput", &VehicleController::brakeInput).Range(0, 1);
  s.Field("steerInput", &VehicleController::steerInput).Range(-1, 1);
  s.Field("handbrakeInput", &VehicleController::handbrakeInput).Range(0, 1);
  s.Field("engineRPM", &VehicleController::engineRPM).Unit("rpm").Range(0, 1e5);
  s.Field("gear", &VehicleController::gear);
  s.Field("engineHeat", &VehicleController::engineHeat).Range(-100, 1000);
  s.Field("fuelTank", &VehicleController::fuelTank).Range(0, 1e4);
  s.Field("engineRunning", &VehicleController::engineRunning);
  s.Field("flameOn", &VehicleController::flameOn);
  s.Field("onGround", &VehicleController::onGround);
  s.Field("canControl", &VehicleController::canControl);
  s.Op("KillEngine", &VehicleController::KillEngine);
  s.Op("StartEngine", &VehicleController::StartEngine);
  s.Op("SetExhaustFlame", &VehicleController::SetExhaustFlame);
  s.Op("ClearOverride", &VehicleController::ClearOverride);
}

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() { TearDownVehicle(); }

void VehicleController::OnCreate() {
  body_ = entity().GetComponent<Rigidbody>();
  if (!body_) {
    Rigidbody* rb = entity().AddComponent<Rigidbody>();
    rb->mass = kDefaultCarMass;
    body_ = rb;
  }
}

void VehicleController::OnEnable() {
  physics_ = &world().System<PhysicsWorld>();
  if (!body_) body_ = entity().GetComponent<Rigidbody>();
  if (Rigidbody* rb = body_.get()) rb->neverSleep = true;
}

void VehicleController::Start() {
  ShowFlames(false);
  EnsureBuilt();
  if (registerAsPlayerVehicle) world().System<VehicleSceneManager>().RegisterPlayerVehicle(this, true);
}

void VehicleController::OnDisable() { TearDownVehicle(); }
void VehicleController::OnDestroy() { TearDownVehicle(); }

void VehicleController::TearDownVehicle() {
  if (vehicle_ && physics_) physics_->scene().DetachAction(vehicle_.get());
  vehicle_.reset();
  raycaster_.reset();
  chassis_ = {};
}

btRaycastVehicle* VehicleController::LiveVehicle() const {
  return vehicle_ && physics_ && physics_->scene().alive(chassis_) ? vehicle_.get() : nullptr;
}

// The vehicle stands on the Rigidbody's current body: kept while that body lives (its
// hard points follow the centre of mass), dropped when it goes, built anew on a new one.
bool VehicleController::EnsureBuilt() {
  if (!body_ || !physics_) {
    body_ = entity().GetComponent<Rigidbody>();
    if (!body_ || !physics_) {
      TearDownVehicle();
      return false;
    }
  }
  Rigidbody& rb = *body_;
  BodyHandle handle = rb.handle();
  PhysicsScene& scene = physics_->scene();
  // A frozen (kinematic) car has no mass for the suspension to carry: no vehicle then.
  if (!scene.alive(handle) || rb.isKinematic) {
    TearDownVehicle();
    return false;
  }
  // The mass the body is given (the physics keeps it in its sane range): the suspension
  // is built for it, and a body too light for a car's forces gets no wheels.
  BodyDesc given;
  given.mass = rb.mass;
  const float mass = SaneBodyDesc(given).mass;
  if (mass < kMinCarMass) {
    if (!warnedLight_)
      world().log().Error("VehicleController on " + EntityPathOf(&entity()) + ": the Rigidbody's mass " +
                          std::to_string(mass) + " kg is below the " + std::to_string(kMinCarMass) +
                          " kg a car needs; it has no wheels until it is heavier");
    warnedLight_ = true;
    TearDownVehicle();
    return false;
  }
  warnedLight_ = false;
  if (vehicle_ && handle == chassis_ && mass == builtMass_) {
    // The body's centre of mass moves when parts come off: keep the hard points put.
    Vec3 com = scene.LocalCenterOfMass(handle);
    if (com != builtCom_) {
      for (size_t i = 0; i < wheels.size(); ++i)
        if (wheelIndex_[i] >= 0)
          vehicle_->getWheelInfo(wheelIndex_[i]).m_chassisConnectionPointCS = ToBt(wheelHardPoint_[i] - com);
      builtCom_ = com;
    }
    return true;
  }
  TearDownVehicle();
  return BuildVehicle(handle, mass);
}

bool VehicleController::BuildVehicle(BodyHandle handle, float mass) {
  if (wheels.empty()) {
    if (!warnedNoWheels_)
      world().log().Warning("VehicleController on " + EntityPathOf(&entity()) + " has no wheels");
    warnedNoWheels_ = true;
    return false;
  }
  PhysicsScene& scene = physics_->scene();
  scene.Flush();
  btRigidBody* native = scene.NativeBody(handle);
  if (!native) return false;
  chassis_ = handle;
  raycaster_ = std::make_unique<VehicleRaycaster>();
  raycaster_->scene = &scene;
  raycaster_->chassis = handle;
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionCompression = suspensionCompression;
  tuning.m_suspensionDamping = suspensionRelaxation;
  tuning.m_maxSuspensionTravelCm = maxSuspensionTravel * kCentimetresPerMetre;
  tuning.m_frictionSlip = kInitialFrictionSlip;
  float g = glm::length(scene.gravity());
  builtMass_ = mass;
  tuning.m_maxSuspensionForce = mass * std::max(g, kMinGravity) * kMaxSuspensionForceInWeights;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, native, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
  native->setActivationState(DISABLE_DEACTIVATION);

  Transform& car = transform();
  Quat carInv = glm::inverse(car.rotation());
  Vec3 com = scene.LocalCenterOfMass(handle);
  int count = 0;
  for (const VehicleWheel& w : wheels)
    if (w.wheel) ++count;
  // The wheel meshes sit where the suspension rests under the car's weight.
  float sag = count > 0 ? g / (count * std::max(suspensionStiffness, kMinStiffness)) : 0;
  float rest = std::max(suspensionRestLength, kMinSuspensionRest);
  wheelIndex_.assign(wheels.size(), -1);
  wheelRestRotation_.assign(wheels.size(), Quat(1, 0, 0, 0));
  wheelHardPoint_.assign(wheels.size(), Vec3(0));
  builtCom_ = com;
  for (size_t i = 0; i < wheels.size(); ++i) {
    Entity* we = wheels[i].wheel.get();
    if (!we) continue;
    Vec3 local = carInv * (we->transform().position() - car.position());
    wheelRestRotation_[i] = carInv * we->transform().rotation();
    wheelHardPoint_[i] = local + Vec3(0, std::max(rest - sag, 0.0f), 0);
    float radius = std::max(wheels[i].radius, kMinWheelRadius);
    // The spring pushes the wheel down; it spins about the car's -X axle.
    btWheelInfo& info = vehicle_->addWheel(ToBt(wheelHardPoint_[i] - com), btVector3(0, -1, 0),
                                           btVector3(-1, 0, 0), rest, radius, tuning, wheels[i].front);
    info.m_rollInfluence = rollInfluence;
    wheelIndex_[i] = vehicle_->getNumWheels() - 1;
  }
  vehicle_->resetSuspension();
  scene.AttachAction(handle, vehicle_.get());
  return true;
}

void VehicleController::KillEngine() { engineRunning = false; }

void VehicleController::SetGripFactor(float factor) {
  gripFactor_ = std::isfinite(factor) ? std::clamp(factor, 0.05f, 2.0f) : 1.0f;
}

void VehicleController::StartEngine() {
  if (fuelTank > 0) engineRunning = true;
}

void VehicleController::SetExhaustFlame(bool on) { exhaustFlame = on; }

void VehicleController::OverrideInput(float throttle, float brake, float steer, float handbrake, int frames) {
  overrideThrottle_ = std::clamp(throttle, -1.0f, 1.0f);
  override_.brake = std::clamp(brake, 0.0f, 1.0f);
  override_.steer = std::clamp(steer, -1.0f, 1.0f);
  override_.handbrake = std::clamp(handbrake, 0.0f, 1.0f);
  overrideFrames_ = std::max(frames, 0);
}

float VehicleController::forwardSpeed() const {
  Rigidbody* rb = body_.get();
  if (!rb) return 0;
  return glm::dot(rb->GetVelocity(), transform().forward()) * kMsToKmh;
}

int VehicleController::wheelCount() const {
  btRaycastVehicle* v = LiveVehicle();
  return v ? v->getNumWheels() : 0;
}

bool VehicleController::WheelOnGround(int i) const {
  btRaycastVehicle* v = LiveVehicle();
  return v && i >= 0 && i < v->getNumWheels() && v->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

float VehicleController::WheelSlip(int i) const {
  btRaycastVehicle* v = LiveVehicle();
  if (!v || i < 0 || i >= v->getNumWheels()) return 0;
  const btWheelInfo& w = v->getWheelInfo(i);
  return w.m_raycastInfo.m_isInContact ? std::clamp(1.0f - w.m_skidInfo, 0.0f, 1.0f) : 0.0f;
}

float VehicleController::GearRatio(int g) const {
  if (g < 0) return reverseRatio;
  if (gearRatios.empty()) return 1.0f;
  return gearRatios[static_cast<size_t>(std::clamp(g, 1, static_cast<int>(gearRatios.size())) - 1)];
}

// ---- the fixed step ---------------------------------------------------------------------
//
// One fixed step of the car, before the physics step that moves it:
//   1. Sense          the car's velocity, forward speed, ground contact and driven wheels,
//                     read once for the stages below;
//   2. ReadInput      the driver's axes (an override, or the player's) become throttle,
//                     brake, steering and handbrake, and choose the direction of travel;
//   3. Steer          the wheels' angle moves towards the one wanted (less at speed, and
//                     into a slide with counter-steer);
//   4. Gearbox        the automatic gearbox: one shift at a time, a pause between shifts;
//   5. Engine         revs from the wheels (free in the air, the clutch slipping when
//                     pulling away);
//   6. HeatAndFuel    heat tends to a level set by load and revs, fuel burns with them; a
//                     tank running dry stops the engine before this step's drive;
//   7. DriveForce     the torque curve and the speed limits into a force at the wheels;
//   8. ApplyToWheels  each Bullet wheel's engine force (less on a spinning wheel), brake,
//                     grip and steering;
//   9. Aids           air drag, the stability aid, the hold on the brakes at a crawl;
//  10. Outputs        on-ground, the start of the speed sample, the exhaust flames.
void VehicleController::FixedUpdate() {
  if (!EnsureBuilt()) return;
  const float dt = world().time().fixedDeltaTime;
  StepContext s = Sense(dt);
  s.controls = ReadInput(s.forward);
  Steer(s);
  Engine(s, Gearbox(s));
  HeatAndFuel(s);
  ApplyToWheels(s, DriveForce(s));
  Aids(s);
  Outputs(s);
}

VehicleController::Controls VehicleController::ReadInput(float forward) {
  float t = 0, b = 0;
  Controls c;
  if (overrideFrames_ >= 0) {
    t = overrideThrottle_;
    b = override_.brake;
    c.steer = override_.steer;
    c.handbrake = override_.handbrake;
  } else if (canControl) {
    VehicleDriverInput in = world().System<VehicleSceneManager>().ReadDriverInput();
    t = std::clamp(in.vertical + manual_.vertical, -1.0f, 1.0f);
    c.steer = std::clamp(in.horizontal + manual_.horizontal, -1.0f, 1.0f);
    c.handbrake = (in.handbrake || manual_.handbrake) ? 1.0f : 0.0f;
  }
  // Down brakes while rolling forward and reverses once stopped; up likewise backwards.
  c.brake = b;
  if (t > 0) {
    if (direction < 0 && forward < -kDirectionChangeSpeed)
      c.brake = std::max(c.brake, t);
    else {
      direction = 1;
      c.throttle = t;
    }
  } else if (t < 0) {
    if (direction > 0 && forward > kDirectionChangeSpeed)
      c.brake = std::max(c.brake, -t);
    else {
      direction = -1;
      c.throttle = -t;
    }
  }
  throttleInput = c.throttle;
  brakeInput = c.brake;
  steerInput = c.steer;
  handbrakeInput = c.handbrake;
  return c;
}

VehicleController::StepContext VehicleController::Sense(float dt) {
  StepContext s;
  s.dt = dt;
  s.preset = &world().System<VehicleSettings>().behaviour();
  s.velocity = body_->GetVelocity();
  s.forward = forwardSpeed();
  s.driveRadius = kDefaultDriveRadius;
  for (size_t i = 0; i < wheels.size(); ++i) {
    if (wheelIndex_[i] < 0 || !wheels[i].power) continue;
    ++s.poweredWheels;
    s.driveRadius = std::max(wheels[i].radius, kMinWheelRadius);
  }
  for (int k = 0; k < vehicle_->getNumWheels(); ++k) s.ground = s.ground || WheelOnGround(k);
  return s;
}

void VehicleController::Steer(const StepContext& s) {
  const DrivingBehaviour& preset = *s.preset;
  float speedFactor = std::clamp(std::abs(s.forward) / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
  float maxAngle = maxSteerAngle * (1 - (1 - preset.highSpeedSteer) * speedFactor);
  float target = s.controls.steer * maxAngle;
  if (preset.counterSteer > 0 && s.forward > kCounterSteerMinSpeed) {
    Vec3 local = glm::inverse(transform().rotation()) * s.velocity;
    float slide = glm::degrees(std::atan2(local.x, std::max(local.z, kSlideMinForward)));
    target = std::clamp(target + preset.counterSteer * slide, -maxSteerAngle, maxSteerAngle);
  }
  steerAngle_ = MoveTowards(steerAngle_, target, preset.steerSpeed * s.dt);
}

// Returns the revs the wheels turn the engine at, in the gear chosen.
float VehicleController::Gearbox(const StepContext& s) {
  int gears = static_cast<int>(gearRatios.size());
  if (direction < 0)
    gear = -1;
  else if (gear < 1)
    gear = 1;
  if (gears > 0) gear = std::min(gear, gears);
  auto rpmIn = [&](int g) {
    float wheelRpm = std::abs(s.forward / kMsToKmh) / s.driveRadius * kSecondsPerMinute / (2 * kPi);
    return wheelRpm * GearRatio(g) * finalDrive;
  };
  float rpm = rpmIn(gear);
  shiftTimer_ = std::max(0.0f, shiftTimer_ - s.dt);
  if (gear > 0 && shiftTimer_ <= 0 && engineRunning) {
    if (rpm > shiftUpRPM && gear < gears) {
      ++gear;
      shiftTimer_ = kShiftPause;
    } else if (rpm < shiftDownRPM && gear > 1 && rpmIn(gear - 1) < shiftUpRPM * kShiftDownMargin) {
      --gear;
      shiftTimer_ = kShiftPause;
    }
    rpm = rpmIn(gear);
  }
  return rpm;
}

void VehicleController::Engine(const StepContext& s, float rpm) {
  float throttle = s.controls.throttle;
  if (!s.ground) rpm = std::max(rpm, minRPM + throttle * (maxRPM - minRPM));
  if (gear == 1 || gear == -1)
    rpm = std::max(rpm, minRPM + throttle * (kClutchSlipShareOfPeak * peakRPM - minRPM));
  engineRPM = engineRunning ? std::clamp(rpm, minRPM, maxRPM) : 0.0f;
}

void VehicleController::HeatAndFuel(const StepContext& s) {
  float rev = std::clamp((engineRPM - minRPM) / std::max(maxRPM - minRPM, 1.0f), 0.0f, 1.0f);
  float load = engineRunning ? s.controls.throttle : 0.0f;
  float target = engineRunning
                     ? idleHeat + (maxLoadHeat - idleHeat) * load * (kHeatAtIdleRevs + kHeatFromRevs * rev)
                     : ambientHeat;
  engineHeat +=
      (target - engineHeat) * (1 - std::exp(-s.dt / std::max(heatTimeConstant, kMinHeatTimeConstant)));
  if (engineRunning) {
    fuelTank -= fuelConsumption * s.dt *
                (kIdleFuelShare + kLoadFuelShare * load * (kFuelAtIdleRevs + kFuelFromRevs * rev));
    if (fuelTank <= 0) {
      fuelTank = 0;
      engineRunning = false;
    }
  }
}

// The force along the ground that all the driven wheels share, signed by direction.
float VehicleController::DriveForce(const StepContext& s) const {
  float x = (engineRPM - peakRPM) / std::max(maxRPM - minRPM, 1.0f);
  float curve = std::clamp(1.0f - kTorqueFalloff * x * x, kMinTorqueShare, 1.0f);
  float torque = engineRunning ? engineTorque * curve * s.controls.throttle : 0.0f;
  if (engineRPM >= maxRPM) torque = 0;
  if (direction > 0 && s.forward >= maxSpeed) torque = 0;
  if (direction < 0 && -s.forward >= maxReverseSpeed) torque = 0;
  return torque * GearRatio(gear) * finalDrive * driveEfficiency / s.driveRadius *
         static_cast<float>(direction);
}

void VehicleController::ApplyToWheels(const StepContext& s, float force) {
  const DrivingBehaviour& preset = *s.preset;
  const Controls& c = s.controls;
  for (size_t i = 0; i < wheels.size(); ++i) {
    int k = wheelIndex_[i];
    if (k < 0) continue;
    const VehicleWheel& w = wheels[i];
    float engine = 0;
    if (w.power && s.poweredWheels > 0)
      engine = force / s.poweredWheels * (1 - preset.tractionControl * WheelSlip(k));
    vehicle_->applyEngineForce(engine, k);
    float brake = brakeForce * c.brake;
    if (c.throttle <= kCoastThrottle) brake += rollingResistance;
    if (w.handbrake) brake += handbrakeForce * c.handbrake;
    vehicle_->setBrake(brake * s.dt, k);  // Bullet takes an impulse per step
    float grip = w.front ? preset.frontGrip : preset.rearGrip;
    if (w.handbrake && c.handbrake > 0) grip *= 1 + (preset.handbrakeGrip - 1) * c.handbrake;
    const float tyres = std::isfinite(tyreGrip) ? std::clamp(tyreGrip, kMinTyreGrip, kMaxTyreGrip) : 1.0f;
    vehicle_->getWheelInfo(k).m_frictionSlip = grip * gripFactor_ * tyres;
    vehicle_->setSteeringValue(w.steer ? glm::radians(steerAngle_) : 0.0f, k);
  }
}

void VehicleController::Aids(const StepContext& s) {
  const DrivingBehaviour& preset = *s.preset;
  const Controls& c = s.controls;
  Rigidbody& rb = *body_;
  const Vec3& v = s.velocity;
  float vlen = glm::length(v);
  if (vlen > kMinDragSpeed) rb.AddForce(-v * vlen * airDrag);
  // Stability: damps the yaw the steering does not ask for (from the wheel base and the
  // wheels' angle).
  if (s.ground && preset.stability > 0 && std::abs(s.forward) > kStabilityMinSpeed) {
    float front = 0, rear = 0;
    int nf = 0, nr = 0;
    for (size_t i = 0; i < wheels.size(); ++i) {
      int k = wheelIndex_[i];
      if (k < 0) continue;
      float z = vehicle_->getWheelInfo(k).m_chassisConnectionPointCS.z();
      if (wheels[i].front)
        front += z, ++nf;
      else
        rear += z, ++nr;
    }
    float base = nf && nr ? std::max(front / nf - rear / nr, kMinWheelBase) : kDefaultWheelBase;
    float wanted = (s.forward / kMsToKmh) / base * std::tan(glm::radians(steerAngle_));
    Vec3 up = transform().up();
    float yaw = glm::dot(rb.GetAngularVelocity(), up);
    float excess = yaw - wanted;
    rb.AddTorque(-up * excess * preset.stability * kStabilityGain, ForceMode::Acceleration);
  }
  // Held on the brakes at a crawl: Bullet's wheel friction lets a car creep down a slope,
  // so the slope's pull is taken off and what little motion is left is stopped.
  if (s.ground && std::max(c.brake, c.handbrake) > kHoldBrake && c.throttle < kHoldThrottle) {
    Vec3 up = transform().up();
    Vec3 g = physics_->gravity();
    Vec3 planar = v - up * glm::dot(v, up);
    if (glm::length(planar) < kHoldMaxSpeed)
      rb.AddForce(-(g - up * glm::dot(g, up)) - planar * (kHoldStopShare / s.dt), ForceMode::Acceleration);
  }
}

void VehicleController::Outputs(const StepContext& s) {
  onGround = s.ground;
  stepStart_ = transform().position();
  stepped_ = true;
  flameOn = exhaustFlame && engineRunning && s.controls.throttle > flameThrottle;
  ShowFlames(flameOn);
}

// ---- every frame ------------------------------------------------------------------------

void VehicleController::Update() {
  if (overrideFrames_ > 0 && --overrideFrames_ == 0) overrideFrames_ = -1;
  // The speed the car moved at in the last step: unlike the body's velocity right after
  // a step, it holds no leftover of the suspension's push against gravity.
  if (stepped_) {
    float dt = world().time().fixedDeltaTime;
    float metres = glm::length(transform().position() - stepStart_);
    if (dt > 0 && metres < kTeleportSpeed * dt) speed = metres / dt * kMsToKmh;
    stepped_ = false;
  }
  PlaceWheels();
}

void VehicleController::PlaceWheels() {
  btRaycastVehicle* vehicle = LiveVehicle();
  if (!vehicle) {
    // Its body went since the last step: the vehicle must not read it again.
    if (vehicle_) TearDownVehicle();
    return;
  }
  Quat car = transform().rotation();
  for (size_t i = 0; i < wheels.size(); ++i) {
    int k = wheelIndex_[i];
    Entity* we = wheels[i].wheel.get();
    if (k < 0 || !we) continue;
    // Placing a wheel clears Bullet's contact flag, which the next step still reads.
    btWheelInfo& info = vehicle->getWheelInfo(k);
    bool contact = info.m_raycastInfo.m_isInContact;
    vehicle->updateWheelTransform(k, false);
    info.m_raycastInfo.m_isInContact = contact;
    Vec3 pos = FromBt(info.m_worldTransform.getOrigin());
    // Camber leans the wheel about the car's forward axis, between the steering and the
    // spin, so a leaning wheel still spins about its own axle. A wheel on the right
    // (positive x) leans inwards with a positive turn about +Z.
    const float side = wheelHardPoint_[i].x < 0 ? 1.0f : -1.0f;
    const float camber = std::isfinite(wheels[i].camber) ? wheels[i].camber : 0.0f;
    Quat rot = car * glm::angleAxis(info.m_steering, Vec3(0, 1, 0)) *
               glm::angleAxis(glm::radians(camber * side), Vec3(0, 0, 1)) *
               glm::angleAxis(info.m_rotation, Vec3(1, 0, 0)) * wheelRestRotation_[i];
    we->transform().SetPositionAndRotation(pos, rot);
  }
}

void VehicleController::ShowFlames(bool on) {
  if (on == flamesShown_ && flamesInitialised_) return;
  flamesShown_ = on;
  flamesInitialised_ = true;
  for (const EntityRef& r : exhaustFlames)
    if (Entity* e = r.get()) e->SetActive(on);
}

}  // namespace kc
