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
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
}  // namespace

// The wheels' rays: the scene's own ray test, blind to the car itself, to triggers and to
// layers the car does not collide with.
struct VehicleRaycaster : btVehicleRaycaster {
  PhysicsScene* scene = nullptr;
  SceneBody* chassis = nullptr;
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
  s.Field("radius", &VehicleWheel::radius).Unit("metres");
}

void VehicleController::Describe(Schema<VehicleController>& s) {
  s.Field("wheels", &VehicleController::wheels);
  s.Field("registerAsPlayerVehicle", &VehicleController::registerAsPlayerVehicle);
  s.Field("suspensionRestLength", &VehicleController::suspensionRestLength).Unit("metres");
  s.Field("suspensionStiffness", &VehicleController::suspensionStiffness);
  s.Field("suspensionCompression", &VehicleController::suspensionCompression);
  s.Field("suspensionRelaxation", &VehicleController::suspensionRelaxation);
  s.Field("maxSuspensionTravel", &VehicleController::maxSuspensionTravel).Unit("metres");
  s.Field("rollInfluence", &VehicleController::rollInfluence);
  s.Field("engineTorque", &VehicleController::engineTorque).Unit("N m");
  s.Field("minRPM", &VehicleController::minRPM).Unit("rpm");
  s.Field("peakRPM", &VehicleController::peakRPM).Unit("rpm");
  s.Field("maxRPM", &VehicleController::maxRPM).Unit("rpm");
  s.Field("shiftUpRPM", &VehicleController::shiftUpRPM).Unit("rpm");
  s.Field("shiftDownRPM", &VehicleController::shiftDownRPM).Unit("rpm");
  s.Field("gearRatios", &VehicleController::gearRatios);
  s.Field("reverseRatio", &VehicleController::reverseRatio);
  s.Field("finalDrive", &VehicleController::finalDrive);
  s.Field("driveEfficiency", &VehicleController::driveEfficiency);
  s.Field("maxSpeed", &VehicleController::maxSpeed).Unit("km/h");
  s.Field("maxReverseSpeed", &VehicleController::maxReverseSpeed).Unit("km/h");
  s.Field("brakeForce", &VehicleController::brakeForce).Unit("N");
  s.Field("handbrakeForce", &VehicleController::handbrakeForce).Unit("N");
  s.Field("rollingResistance", &VehicleController::rollingResistance).Unit("N");
  s.Field("airDrag", &VehicleController::airDrag).Unit("N s^2/m^2");
  s.Field("maxSteerAngle", &VehicleController::maxSteerAngle).Unit("degrees");
  s.Field("idleHeat", &VehicleController::idleHeat);
  s.Field("maxLoadHeat", &VehicleController::maxLoadHeat);
  s.Field("ambientHeat", &VehicleController::ambientHeat);
  s.Field("heatTimeConstant", &VehicleController::heatTimeConstant).Unit("seconds");
  s.Field("fuelTankCapacity", &VehicleController::fuelTankCapacity);
  s.Field("fuelConsumption", &VehicleController::fuelConsumption).Unit("per second");
  s.Field("exhaustFlame", &VehicleController::exhaustFlame);
  s.Field("flameThrottle", &VehicleController::flameThrottle);
  s.Field("exhaustFlames", &VehicleController::exhaustFlames);
  s.Field("speed", &VehicleController::speed).Unit("km/h");
  s.Field("direction", &VehicleController::direction);
  s.Field("throttleInput", &VehicleController::throttleInput);
  s.Field("brakeInput", &VehicleController::brakeInput);
  s.Field("steerInput", &VehicleController::steerInput);
  s.Field("handbrakeInput", &VehicleController::handbrakeInput);
  s.Field("engineRPM", &VehicleController::engineRPM).Unit("rpm");
  s.Field("gear", &VehicleController::gear);
  s.Field("engineHeat", &VehicleController::engineHeat);
  s.Field("fuelTank", &VehicleController::fuelTank);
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
    body_ = entity().AddComponent<Rigidbody>();
    body_->mass = 1200;
  }
}

void VehicleController::OnEnable() {
  physics_ = &world().System<PhysicsWorld>();
  if (!body_) body_ = entity().GetComponent<Rigidbody>();
  if (body_) body_->neverSleep = true;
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
  builtSerial_ = 0;
}

bool VehicleController::EnsureBuilt() {
  if (!body_ || !physics_) {
    body_ = entity().GetComponent<Rigidbody>();
    if (!body_ || !physics_) return false;
  }
  SceneBody* handle = body_->handle();
  PhysicsScene& scene = physics_->scene();
  // A frozen (kinematic) car has no mass for the suspension to carry: no vehicle then.
  if (!handle || body_->isKinematic) {
    TearDownVehicle();
    return false;
  }
  btRigidBody* native = scene.NativeBody(handle);
  if (vehicle_ && scene.bodySerial(handle) == builtSerial_) {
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
  if (wheels.empty()) {
    if (!warnedNoWheels_)
      world().log().Warning("VehicleController on " + EntityPathOf(&entity()) + " has no wheels");
    warnedNoWheels_ = true;
    return false;
  }
  scene.Flush();
  builtSerial_ = scene.bodySerial(handle);
  raycaster_ = std::make_unique<VehicleRaycaster>();
  raycaster_->scene = &scene;
  raycaster_->chassis = handle;
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspensionStiffness;
  tuning.m_suspensionCompression = suspensionCompression;
  tuning.m_suspensionDamping = suspensionRelaxation;
  tuning.m_maxSuspensionTravelCm = maxSuspensionTravel * 100;
  tuning.m_frictionSlip = 1.5f;
  float g = glm::length(scene.gravity());
  float mass = std::max(body_->mass, 1.0f);
  tuning.m_maxSuspensionForce = mass * std::max(g, 1.0f) * 3;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, native, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  native->setActivationState(DISABLE_DEACTIVATION);

  Transform& car = transform();
  Quat carInv = glm::inverse(car.rotation());
  Vec3 com = scene.LocalCenterOfMass(handle);
  int count = 0;
  for (const VehicleWheel& w : wheels)
    if (w.wheel) ++count;
  // The wheel meshes sit where the suspension rests under the car's weight.
  float sag = count > 0 ? g / (count * std::max(suspensionStiffness, 1.0f)) : 0;
  float rest = std::max(suspensionRestLength, 0.01f);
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
    float radius = std::max(wheels[i].radius, 0.05f);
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
  if (!body_) return 0;
  return glm::dot(body_->GetVelocity(), transform().forward()) * kMsToKmh;
}

int VehicleController::wheelCount() const { return vehicle_ ? vehicle_->getNumWheels() : 0; }

bool VehicleController::WheelOnGround(int i) const {
  return vehicle_ && i >= 0 && i < vehicle_->getNumWheels() &&
         vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

float VehicleController::WheelSlip(int i) const {
  if (!vehicle_ || i < 0 || i >= vehicle_->getNumWheels()) return 0;
  const btWheelInfo& w = vehicle_->getWheelInfo(i);
  return w.m_raycastInfo.m_isInContact ? std::clamp(1.0f - w.m_skidInfo, 0.0f, 1.0f) : 0.0f;
}

VehicleController::Controls VehicleController::ReadControls() {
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
  float fwd = forwardSpeed();
  c.brake = b;
  if (t > 0) {
    if (direction < 0 && fwd < -1)
      c.brake = std::max(c.brake, t);
    else {
      direction = 1;
      c.throttle = t;
    }
  } else if (t < 0) {
    if (direction > 0 && fwd > 1)
      c.brake = std::max(c.brake, -t);
    else {
      direction = -1;
      c.throttle = -t;
    }
  }
  return c;
}

void VehicleController::FixedUpdate() {
  if (!EnsureBuilt()) return;
  const float dt = world().time().fixedDeltaTime;
  const DrivingBehaviour& preset = world().System<VehicleSettings>().behaviour();
  Controls c = ReadControls();
  throttleInput = c.throttle;
  brakeInput = c.brake;
  steerInput = c.steer;
  handbrakeInput = c.handbrake;

  Transform& t = transform();
  Vec3 v = body_->GetVelocity();
  float fwd = forwardSpeed();
  int n = vehicle_->getNumWheels();

  // Steering: less angle at speed; in a slide the wheels turn into it by themselves.
  float speedFactor = std::clamp(std::abs(fwd) / std::max(maxSpeed, 1.0f), 0.0f, 1.0f);
  float maxAngle = maxSteerAngle * (1 - (1 - preset.highSpeedSteer) * speedFactor);
  float target = c.steer * maxAngle;
  if (preset.counterSteer > 0 && fwd > 10) {
    Vec3 local = glm::inverse(t.rotation()) * v;
    float slide = glm::degrees(std::atan2(local.x, std::max(local.z, 0.1f)));
    target = std::clamp(target + preset.counterSteer * slide, -maxSteerAngle, maxSteerAngle);
  }
  steerAngle_ = MoveTowards(steerAngle_, target, preset.steerSpeed * dt);

  StepEngine(dt, c);

  // Engine force, brakes and grip per wheel.
  int powered = 0;
  for (size_t i = 0; i < wheels.size(); ++i)
    if (wheelIndex_[i] >= 0 && wheels[i].power) ++powered;
  float radius = 0.34f;
  for (size_t i = 0; i < wheels.size(); ++i)
    if (wheelIndex_[i] >= 0 && wheels[i].power) radius = std::max(wheels[i].radius, 0.05f);
  float ratio =
      gear < 0 ? reverseRatio
      : gearRatios.empty()
          ? 1.0f
          : gearRatios[static_cast<size_t>(std::clamp(gear, 1, static_cast<int>(gearRatios.size())) - 1)];
  float x = (engineRPM - peakRPM) / std::max(maxRPM - minRPM, 1.0f);
  float curve = std::clamp(1.0f - 1.5f * x * x, 0.35f, 1.0f);
  float torque = engineRunning ? engineTorque * curve * c.throttle : 0.0f;
  if (engineRPM >= maxRPM) torque = 0;
  if (direction > 0 && fwd >= maxSpeed) torque = 0;
  if (direction < 0 && -fwd >= maxReverseSpeed) torque = 0;
  float force = torque * ratio * finalDrive * driveEfficiency / radius * static_cast<float>(direction);
  for (size_t i = 0; i < wheels.size(); ++i) {
    int k = wheelIndex_[i];
    if (k < 0) continue;
    const VehicleWheel& w = wheels[i];
    float engine = 0;
    if (w.power && powered > 0) engine = force / powered * (1 - preset.tractionControl * WheelSlip(k));
    vehicle_->applyEngineForce(engine, k);
    float brake = brakeForce * c.brake;
    if (c.throttle <= 0.01f) brake += rollingResistance;
    if (w.handbrake) brake += handbrakeForce * c.handbrake;
    vehicle_->setBrake(brake * dt, k);
    float grip = w.front ? preset.frontGrip : preset.rearGrip;
    if (w.handbrake && c.handbrake > 0) grip *= 1 + (preset.handbrakeGrip - 1) * c.handbrake;
    vehicle_->getWheelInfo(k).m_frictionSlip = grip;
    vehicle_->setSteeringValue(w.steer ? glm::radians(steerAngle_) : 0.0f, k);
  }

  // Air drag, and the stability aid against yaw the steering does not ask for.
  float vlen = glm::length(v);
  if (vlen > 0.01f) body_->AddForce(-v * vlen * airDrag);
  bool ground = false;
  for (int k = 0; k < n; ++k) ground = ground || WheelOnGround(k);
  if (ground && preset.stability > 0 && std::abs(fwd) > 5) {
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
    float base = nf && nr ? std::max(front / nf - rear / nr, 0.5f) : 2.5f;
    float wanted = (fwd / kMsToKmh) / base * std::tan(glm::radians(steerAngle_));
    Vec3 up = t.up();
    float yaw = glm::dot(body_->GetAngularVelocity(), up);
    float excess = yaw - wanted;
    body_->AddTorque(-up * excess * preset.stability * 4.0f, ForceMode::Acceleration);
  }
  // Held on the brakes at a crawl: Bullet's wheel friction lets a car creep down a slope,
  // so the slope's pull is taken off and what little motion is left is stopped.
  if (ground && std::max(c.brake, c.handbrake) > 0.3f && c.throttle < 0.01f) {
    Vec3 up = t.up();
    Vec3 g = physics_->gravity();
    Vec3 planar = v - up * glm::dot(v, up);
    if (glm::length(planar) < 1.0f)
      body_->AddForce(-(g - up * glm::dot(g, up)) - planar * (0.5f / dt), ForceMode::Acceleration);
  }
  onGround = ground;
  stepStart_ = t.position();
  stepped_ = true;

  flameOn = exhaustFlame && engineRunning && c.throttle > flameThrottle;
  ShowFlames(flameOn);
}

void VehicleController::StepEngine(float dt, const Controls& c) {
  float radius = 0.34f;
  for (size_t i = 0; i < wheels.size(); ++i)
    if (wheelIndex_[i] >= 0 && wheels[i].power) radius = std::max(wheels[i].radius, 0.05f);
  int gears = static_cast<int>(gearRatios.size());
  if (direction < 0)
    gear = -1;
  else if (gear < 1)
    gear = 1;
  if (gears > 0) gear = std::min(gear, gears);
  auto rpmIn = [&](int g) {
    float ratio = g < 0 ? reverseRatio : gears > 0 ? gearRatios[static_cast<size_t>(g - 1)] : 1.0f;
    float wheelRpm = std::abs(forwardSpeed() / kMsToKmh) / radius * 60.0f / (2 * kPi);
    return wheelRpm * ratio * finalDrive;
  };
  float rpm = rpmIn(gear);
  // Automatic gearbox: one shift at a time, a short pause between shifts.
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
  if (gear > 0 && shiftTimer_ <= 0 && engineRunning) {
    if (rpm > shiftUpRPM && gear < gears) {
      ++gear;
      shiftTimer_ = 0.3f;
    } else if (rpm < shiftDownRPM && gear > 1 && rpmIn(gear - 1) < shiftUpRPM * 0.95f) {
      --gear;
      shiftTimer_ = 0.3f;
    }
    rpm = rpmIn(gear);
  }
  bool ground = false;
  for (int k = 0; k < vehicle_->getNumWheels(); ++k) ground = ground || WheelOnGround(k);
  if (!ground) rpm = std::max(rpm, minRPM + c.throttle * (maxRPM - minRPM));
  // Pulling away, the clutch slips: the engine revs up before the wheels catch up.
  if (gear == 1 || gear == -1) rpm = std::max(rpm, minRPM + c.throttle * (0.6f * peakRPM - minRPM));
  engineRPM = engineRunning ? std::clamp(rpm, minRPM, maxRPM) : 0.0f;

  // Heat tends to a level set by load and revs; fuel goes with them.
  float rev = std::clamp((engineRPM - minRPM) / std::max(maxRPM - minRPM, 1.0f), 0.0f, 1.0f);
  float load = engineRunning ? c.throttle : 0.0f;
  float target =
      engineRunning ? idleHeat + (maxLoadHeat - idleHeat) * load * (0.5f + 0.5f * rev) : ambientHeat;
  engineHeat += (target - engineHeat) * (1 - std::exp(-dt / std::max(heatTimeConstant, 0.1f)));
  if (engineRunning) {
    fuelTank -= fuelConsumption * dt * (0.05f + 0.95f * load * (0.3f + 0.7f * rev));
    if (fuelTank <= 0) {
      fuelTank = 0;
      engineRunning = false;
    }
  }
}

void VehicleController::Update() {
  if (overrideFrames_ > 0 && --overrideFrames_ == 0) overrideFrames_ = -1;
  // The speed the car moved at in the last step: unlike the body's velocity right after
  // a step, it holds no leftover of the suspension's push against gravity.
  if (stepped_) {
    float dt = world().time().fixedDeltaTime;
    float metres = glm::length(transform().position() - stepStart_);
    if (dt > 0 && metres < 200 * dt) speed = metres / dt * kMsToKmh;  // else a teleport
    stepped_ = false;
  }
  PlaceWheels();
}

void VehicleController::PlaceWheels() {
  if (!vehicle_) return;
  Quat car = transform().rotation();
  for (size_t i = 0; i < wheels.size(); ++i) {
    int k = wheelIndex_[i];
    Entity* we = wheels[i].wheel.get();
    if (k < 0 || !we) continue;
    // Placing a wheel clears Bullet's contact flag, which the next step still reads.
    btWheelInfo& info = vehicle_->getWheelInfo(k);
    bool contact = info.m_raycastInfo.m_isInContact;
    vehicle_->updateWheelTransform(k, false);
    info.m_raycastInfo.m_isInContact = contact;
    Vec3 pos = FromBt(info.m_worldTransform.getOrigin());
    Quat rot = car * glm::angleAxis(info.m_steering, Vec3(0, 1, 0)) *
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
