// The drivable car: a Bullet raycast vehicle on the entity's Rigidbody, with an engine
// and automatic gearbox, brakes, handbrake, steering, engine heat and a fuel tank.
//
// Wheels are child entities listed in `wheels`; where each one sits when the car starts
// is where it rests under the car's weight, and from then on it follows its suspension,
// steers and spins. The driver's axes (from the scene manager's input provider, from
// SetDriverInput, or from a `drive` override) become throttle, brake and steering: the
// down axis brakes while the car rolls forward and reverses once it has stopped.
//
// Values read by the game every frame: speed (km/h; the dashboard shows the chosen
// units), direction (1 forward, -1 reverse), brakeInput (0..1), engineHeat, fuelTank.
//
// The Bullet vehicle is built on the body named by a handle: once that body is gone
// (the Rigidbody disabled or removed, the car made kinematic) the vehicle is dropped at
// once, and a new body gets a new vehicle. The stages of one fixed step are listed
// above FixedUpdate in the source.
#pragma once

#include <cfloat>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/vehicle/VehicleSceneManager.h"

class btRaycastVehicle;

namespace kc {

class Rigidbody;
class PhysicsWorld;
struct VehicleRaycaster;
struct DrivingBehaviour;

struct VehicleWheel {
  EntityRef wheel;         // the wheel's mesh entity, a child of the car
  bool steer = false;      // turns with the steering
  bool power = false;      // driven by the engine
  bool handbrake = false;  // held by the handbrake
  bool front = false;      // on the front axle (front grip)
  float radius = 0.34f;    // metres
  // Degrees the wheel leans at its top: negative inwards (towards the car), as the
  // workshop's alignment sets it. Only the wheel's picture leans; the tyre's contact is
  // the ray's.
  float camber = 0;
  static void Describe(Schema<VehicleWheel>& s);
};

class VehicleController : public Component {
 public:
  static void Describe(Schema<VehicleController>& s);

  // ---- designer data ----
  std::vector<VehicleWheel> wheels;
  bool registerAsPlayerVehicle = true;  // at start: the player's car, under control
  float suspensionRestLength = 0.3f;    // metres
  float suspensionStiffness = 30;       // per unit of mass (Bullet)
  float suspensionCompression = 3.3f;   // damping while compressing
  float suspensionRelaxation = 5.5f;    // damping while extending
  float maxSuspensionTravel = 0.25f;    // metres
  float rollInfluence = 0.1f;           // 0 no body roll .. 1 full
  float engineTorque = 260;             // newton-metres at peak
  float minRPM = 900;
  float peakRPM = 4500;
  float maxRPM = 7000;
  float shiftUpRPM = 6300;
  float shiftDownRPM = 2600;
  std::vector<float> gearRatios{3.6f, 2.2f, 1.5f, 1.15f, 0.95f, 0.8f};
  float reverseRatio = 3.5f;
  float finalDrive = 3.9f;
  float driveEfficiency = 0.85f;
  float maxSpeed = 220;          // km/h
  float maxReverseSpeed = 40;    // km/h
  float brakeForce = 3500;       // newtons per wheel at full brake
  float handbrakeForce = 5000;   // newtons per handbrake wheel
  float rollingResistance = 60;  // newtons per wheel, coasting
  float airDrag = 0.4f;          // newtons per (m/s)^2
  float maxSteerAngle = 35;      // degrees
  float tyreGrip = 1;            // the tyres' share of the behaviour's grip (the workshop's tyres)
  float idleHeat = 70;           // engine heat at idle, once warm
  float maxLoadHeat = 130;       // heat it tends to at full throttle and top revs
  float ambientHeat = 20;        // heat it cools to with the engine off
  float heatTimeConstant = 40;   // seconds
  float fuelTankCapacity = 65;
  float fuelConsumption = 0.012f;        // per second at full throttle and top revs
  bool exhaustFlame = false;             // the exhaust-flame switch
  float flameThrottle = 0.8f;            // throttle above which the flames show
  std::vector<EntityRef> exhaustFlames;  // shown while the flames are on

  // ---- state the game reads ----
  float speed = 0;    // km/h over the ground
  int direction = 1;  // 1 forward, -1 reverse
  float throttleInput = 0;
  float brakeInput = 0;
  float steerInput = 0;  // -1 left .. 1 right
  float handbrakeInput = 0;
  float engineRPM = 0;
  int gear = 1;  // -1 reverse, 1.. forward
  float engineHeat = 50;
  float fuelTank = 65;
  bool engineRunning = true;
  bool flameOn = false;
  bool onGround = false;
  bool canControl = false;  // the player drives it

  // ---- operations ----
  void KillEngine();   // stays off until StartEngine
  void StartEngine();  // needs fuel
  void SetExhaustFlame(bool on);
  // Scales the tyres' grip of the driving behaviour (a wet road: below 1). Kept within
  // 0.05..2; anything that is not a number is 1.
  void SetGripFactor(float factor);
  float gripFactor() const { return gripFactor_; }
  void SetDriverInput(const VehicleDriverInput& input) { manual_ = input; }
  // Direct controls for the next `frames` frames (0: until cleared): throttle -1..1
  // (negative: reverse once stopped), brake 0..1, steer -1..1, handbrake 0..1.
  void OverrideInput(float throttle, float brake, float steer, float handbrake, int frames);
  void ClearOverride() { overrideFrames_ = -1; }
  bool overridden() const { return overrideFrames_ >= 0; }

  // Signed speed along the car's forward axis, km/h.
  float forwardSpeed() const;
  int wheelCount() const;
  bool WheelOnGround(int i) const;
  float WheelSlip(int i) const;  // 0 gripping .. 1 sliding

  VehicleController();
  ~VehicleController() override;

  void OnCreate() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Controls {
    float throttle = 0;  // 0..1 in `direction`
    float brake = 0;
    float steer = 0;
    float handbrake = 0;
  };
  // What one fixed step reads once and its stages share.
  struct StepContext {
    float dt = 0;
    const DrivingBehaviour* preset = nullptr;
    Controls controls;      // from ReadInput
    Vec3 velocity{0};       // m/s, world
    float forward = 0;      // km/h along the car's forward axis
    bool ground = false;    // a wheel touched the ground in the last step
    float driveRadius = 0;  // metres, of the driven wheels
    int poweredWheels = 0;
  };

  bool EnsureBuilt();
  bool BuildVehicle(BodyHandle handle, float mass);
  void TearDownVehicle();
  // The vehicle, if it still stands on a live body.
  btRaycastVehicle* LiveVehicle() const;

  // The stages of FixedUpdate, in order.
  StepContext Sense(float dt);
  Controls ReadInput(float forward);
  void Steer(const StepContext& s);
  float Gearbox(const StepContext& s);
  void Engine(const StepContext& s, float wheelRPM);
  void HeatAndFuel(const StepContext& s);
  float DriveForce(const StepContext& s) const;
  void ApplyToWheels(const StepContext& s, float driveForce);
  void Aids(const StepContext& s);
  void Outputs(const StepContext& s);

  float GearRatio(int g) const;
  void PlaceWheels();
  void ShowFlames(bool on);

  Ref<Rigidbody> body_;
  PhysicsWorld* physics_ = nullptr;
  BodyHandle chassis_;  // the body the vehicle is built on
  std::unique_ptr<VehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::vector<Quat> wheelRestRotation_;
  std::vector<int> wheelIndex_;       // Bullet wheel of each entry in `wheels`, -1 none
  std::vector<Vec3> wheelHardPoint_;  // suspension tops, car origin space
  Vec3 builtCom_{0};
  VehicleDriverInput manual_;
  Controls override_;
  float overrideThrottle_ = 0;
  int overrideFrames_ = -1;
  float gripFactor_ = 1;
  float steerAngle_ = 0;  // degrees
  float shiftTimer_ = 0;
  bool flamesShown_ = false;
  bool flamesInitialised_ = false;
  bool warnedNoWheels_ = false;
  bool warnedLight_ = false;
  float builtMass_ = 0;  // kilograms the suspension was built for
  Vec3 stepStart_{0};
  bool stepped_ = false;
};

}  // namespace kc
