// What the workshop fits to a car, shared by its screens in the garage and by the loader
// on the driving car: the performance upgrades (a level per kind, what each level costs
// and what it does to the car) and the wheel alignment (ride height, camber, track and
// wheel size within each car's limits). Plain data and functions; the stored values are
// read through here only, so a value out of its range is clamped (with a log line and the
// key rewritten) wherever it is read.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/Schema.h"

namespace kc {

class World;
class VehicleController;
class Rigidbody;

// ---- performance upgrades ------------------------------------------------------------------

enum class Upgrade { Engine = 0, Turbo, Gearbox, Brakes, Suspension, Tyres, Weight };
inline constexpr int kUpgradeKinds = 7;

struct UpgradeKind {
  Upgrade kind;
  std::string_view item;   // the key's item: "kit.perf.<car>." + item
  std::string_view label;  // shown on the screen
  int maxLevel;            // levels 0 (stock) .. maxLevel
  int basePrice;           // the price of level 1 on a car of price factor 1; level n costs n times it
};

inline constexpr std::array<UpgradeKind, kUpgradeKinds> kUpgradeKindsTable{{
    {Upgrade::Engine, "engine", "ENGINE", 4, 2500},
    {Upgrade::Turbo, "turbo", "TURBO", 3, 4000},
    {Upgrade::Gearbox, "gearbox", "GEARBOX", 3, 2000},
    {Upgrade::Brakes, "brakes", "BRAKES", 3, 1500},
    {Upgrade::Suspension, "suspension", "SUSPENSION", 3, 1800},
    {Upgrade::Tyres, "tyres", "TYRES", 3, 1200},
    {Upgrade::Weight, "weight", "WEIGHT", 3, 3000},
}};

const UpgradeKind* FindUpgradeKind(int kind);

using UpgradeLevels = std::array<int, kUpgradeKinds>;

// What the fitted levels make of the stock car: factors on its designed values.
struct UpgradeEffects {
  float torque = 1;       // engine torque (and so power)
  float peakRPMShift = 0; // revs added to the torque peak (a turbo pulls higher)
  float topSpeed = 1;     // the speed limit
  float finalDrive = 1;   // shorter gearing
  float shiftUpRPM = 1;   // the gearbox shifts later
  float brake = 1;        // brake force
  float stiffness = 1;    // suspension springs
  float damping = 1;      // suspension dampers
  float roll = 1;         // body roll
  float grip = 1;         // tyre grip
  float mass = 1;         // the car's mass
};
UpgradeEffects EffectsOf(const UpgradeLevels& levels);

// The price of the next level of a kind on a car: 0 when the kind is at its top level.
// Rounded to 50; never below 50 for a level that can be bought.
int NextLevelPrice(Upgrade kind, int currentLevel, float priceFactor);

// The stored levels of a car (each clamped to 0..maxLevel; an out-of-range value is logged
// and its key rewritten).
UpgradeLevels LoadUpgrades(World& world, int car);
void StoreUpgrade(World& world, int car, Upgrade kind, int level);
std::string UpgradeKey(int car, Upgrade kind);

// The figures the upgrade screen and the catalogue show.
struct CarFigures {
  float powerHp = 0;
  float topSpeedKmh = 0;
  float zeroToHundred = 0;  // seconds, an estimate from power, weight and gearing
  float massKg = 0;
  float torque = 0;
  float brake = 0;
};
struct StockCar {
  float powerHp = 100;
  float torque = 200;
  float brake = 2000;
  float topSpeedKmh = 180;
  float massKg = 1200;
};
CarFigures FiguresOf(const StockCar& stock, const UpgradeEffects& e);

// Applies the effects to a driving car's controller and body, from their designed values
// (call once, before the controller builds its vehicle).
void ApplyUpgrades(VehicleController& car, Rigidbody* body, const UpgradeEffects& e);

// ---- wheel alignment ------------------------------------------------------------------------

struct Alignment {
  float rideHeight = 0;  // metres: negative lowers the body over its wheels
  float camber = 0;      // degrees the wheels lean at the top; negative inwards
  float track = 0;       // metres each wheel moves out (negative: in)
  float wheelSize = 1;   // the wheels' scale
  bool operator==(const Alignment&) const = default;
};

// A car's limits. Besides each range, the wheel must stay inside its arch: a lower body
// and a bigger wheel together take the room above the tyre, so
//   -rideHeight + radius * (wheelSize - 1) <= archClearance.
struct AlignmentLimits {
  float minRideHeight = -0.06f, maxRideHeight = 0.06f;
  float minCamber = -6, maxCamber = 2;
  float minTrack = -0.02f, maxTrack = 0.05f;
  float minWheelSize = 0.9f, maxWheelSize = 1.12f;
  float radius = 0.33f;          // the stock wheel's radius, metres
  float archClearance = 0.06f;   // metres between the stock tyre's top and its arch

  static void Describe(Schema<AlignmentLimits>& s);
};

// Each value in its range and the arch rule kept. `keep` names the value the player just
// set (0 ride height, 1 camber, 2 track, 3 wheel size, -1 none): when the arch rule is
// broken the other of ride height and wheel size gives way; with none, the wheel size.
Alignment Clamped(const Alignment& a, const AlignmentLimits& limits, int keep = -1);

enum class AlignItem { RideHeight = 0, Camber, Track, WheelSize };
std::string AlignmentKey(int car, AlignItem item);
// The stored alignment, clamped to the limits (an out-of-range or non-number value is
// logged and the clamped one stored).
Alignment LoadAlignment(World& world, int car, const AlignmentLimits& limits);
void StoreAlignment(World& world, int car, const Alignment& a);

}  // namespace kc
