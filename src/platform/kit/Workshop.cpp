/*
 * Works out what upgrades and wheel settings do to a car, and keeps both in the preferences.
 * Stored levels are read by LoadUpgrades and turned by EffectsOf into multipliers, which FiguresOf
 * applies to stock figures for display and ApplyUpgrades to a driving car, so both rest on the
 * same numbers. Wheel settings pass through Clamped, which holds each value to its range and then
 * makes wheel and arch fit together. The loaders also repair the store, so a bad entry is logged
 * and corrected when it is first read. Nothing is remembered here between calls.
 */
#include "platform/kit/Workshop.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/kit/KitKeys.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicle/VehicleController.h"

namespace kc {

namespace kitkeys {

// Builds "kit.", the screen, the car index and the item with dots between, such as ".2.camber" at
// the end for car 2. Saved settings are found by this exact form, so changing it would lose them.
std::string CarKey(std::string_view screen, int car, std::string_view item) {
  std::string key = "kit.";
  key += screen;
  key += '.';
  key += std::to_string(car);
  key += '.';
  key += item;
  return key;
}

// Index first and no separator, unlike CarKey; the driving scene keeps its values under these
// keys.
std::string GameCarKey(int car, std::string_view word) { return std::to_string(car) + std::string(word); }

}  // namespace kitkeys

namespace {

// ---- what one level of each kind does -------------------------------------------------------
constexpr float kEngineTorquePerLevel = 0.08f;
constexpr float kTurboTorquePerLevel = 0.10f;
constexpr float kTurboPeakRPMPerLevel = 250;
constexpr float kTurboTopSpeedPerLevel = 0.03f;
constexpr float kGearboxFinalDrivePerLevel = 0.05f;
constexpr float kGearboxShiftUpPerLevel = 0.02f;
constexpr float kGearboxTopSpeedPerLevel = 0.02f;
constexpr float kBrakesPerLevel = 0.15f;
constexpr float kSuspensionStiffnessPerLevel = 0.20f;
constexpr float kSuspensionDampingPerLevel = 0.15f;
constexpr float kSuspensionRollPerLevel = 0.20f;
constexpr float kTyresGripPerLevel = 0.07f;
constexpr float kWeightPerLevel = 0.05f;
// Top speed follows power: the designed limit grows with the cube root of the torque gain.
constexpr float kTopSpeedPowerExponent = 1.0f / 3.0f;
// Applies to stock cars too: one designed for more than this is cut to it even with no upgrade
// fitted.
constexpr float kMaxTopSpeed = 340;  // km/h

// The 0-100 km/h estimate: a constant for getting off the line plus seconds per
// kilogram per kilowatt, shortened by the gearing and the grip.
constexpr float kLaunchSeconds = 0.9f;
constexpr float kSecondsPerKgPerKw = 0.62f;
constexpr float kKwPerHp = 0.7457f;

// Prices are multiples of this, and it is also the lowest price.
constexpr int kPriceStep = 50;

void Say(World& world, const std::string& key, const std::string& what) {
  world.log().Warning("Workshop: the stored \"" + key + "\" " + what);
}

int LevelIndex(Upgrade kind) { return static_cast<int>(kind); }

float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// The kind serves as the row number, so the table must stay in the order of the Upgrade values.
const UpgradeKind* FindUpgradeKind(int kind) {
  if (kind < 0 || kind >= kUpgradeKinds) return nullptr;
  return &kUpgradeKindsTable[static_cast<size_t>(kind)];
}

// Levels are clamped to the table as they are read, so an unchecked array does no harm to the
// result. Levels within a kind add up, while different kinds acting on the same figure multiply.
UpgradeEffects EffectsOf(const UpgradeLevels& lv) {
  auto level = [&](Upgrade k) {
    const UpgradeKind& info = kUpgradeKindsTable[static_cast<size_t>(LevelIndex(k))];
    return static_cast<float>(std::clamp(lv[static_cast<size_t>(LevelIndex(k))], 0, info.maxLevel));
  };
  UpgradeEffects e;
  const float engine = level(Upgrade::Engine), turbo = level(Upgrade::Turbo), gearbox = level(Upgrade::Gearbox);
  // Engine 1 and turbo 1 give 1.08 * 1.10 = 1.188.
  e.torque = (1 + kEngineTorquePerLevel * engine) * (1 + kTurboTorquePerLevel * turbo);
  e.peakRPMShift = kTurboPeakRPMPerLevel * turbo;
  // For that torque of 1.188 the cube root is about 1.059, and the turbo's 1.03 makes 1.091: a
  // limit of 180 km/h becomes about 196.
  e.topSpeed = std::pow(e.torque, kTopSpeedPowerExponent) * (1 + kTurboTopSpeedPerLevel * turbo) *
               (1 + kGearboxTopSpeedPerLevel * gearbox);
  e.finalDrive = 1 + kGearboxFinalDrivePerLevel * gearbox;
  e.shiftUpRPM = 1 + kGearboxShiftUpPerLevel * gearbox;
  e.brake = 1 + kBrakesPerLevel * level(Upgrade::Brakes);
  const float suspension = level(Upgrade::Suspension);
  e.stiffness = 1 + kSuspensionStiffnessPerLevel * suspension;
  e.damping = 1 + kSuspensionDampingPerLevel * suspension;
  // Five levels already bring this to 0; the floor stops a longer table from turning the roll
  // negative.
  e.roll = std::max(0.0f, 1 - kSuspensionRollPerLevel * suspension);
  e.grip = 1 + kTyresGripPerLevel * level(Upgrade::Tyres);
  // Has no floor, so the table's highest weight level must stay below 20 for the mass to remain
  // positive.
  e.mass = 1 - kWeightPerLevel * level(Upgrade::Weight);
  return e;
}

// Returns 0 when there is no next level. That cannot be mistaken for a price, since a real one is
// at least kPriceStep.
int NextLevelPrice(Upgrade kind, int currentLevel, float priceFactor) {
  const UpgradeKind* info = FindUpgradeKind(LevelIndex(kind));
  if (!info || currentLevel >= info->maxLevel) return 0;
  const int next = std::max(currentLevel, 0) + 1;
  // A factor that is not finite counts as 1, and the clamp keeps the product from reaching 0 or
  // running away.
  const float factor = std::clamp(FiniteOr(priceFactor, 1), 0.1f, 100.0f);
  const double raw = static_cast<double>(info->basePrice) * next * factor;
  // Rounds to the nearest step: base 300, level 2 and factor 1.3 give 780, which is 15.6 steps and
  // so becomes 800.
  const int rounded = static_cast<int>(std::lround(raw / kPriceStep)) * kPriceStep;
  return std::max(rounded, kPriceStep);
}

// Indexes the table without a check, so the kind must be a valid one; StoreUpgrade makes sure of
// that first.
std::string UpgradeKey(int car, Upgrade kind) {
  return kitkeys::CarKey(kitkeys::kPerformance, car, kUpgradeKindsTable[static_cast<size_t>(LevelIndex(kind))].item);
}

UpgradeLevels LoadUpgrades(World& world, int car) {
  UpgradeLevels levels{};
  PreferenceStore& store = Prefs(world);
  for (const UpgradeKind& k : kUpgradeKindsTable) {
    const std::string key = UpgradeKey(car, k.kind);
    int v = 0;
    // A missing key simply means level 0 and is not written.
    const PreferenceStore::Type type = store.TypeOf(key);
    if (type == PreferenceStore::Type::Int) {
      v = store.GetInt(key, 0);
      const int clean = std::clamp(v, 0, k.maxLevel);
      if (clean != v) {
        Say(world, key, "was " + std::to_string(v) + ", outside 0.." + std::to_string(k.maxLevel) + "; using " +
                            std::to_string(clean));
        // Stored again so that the next load is quiet: with a highest level of 4, a 9 becomes 4.
        store.SetInt(key, clean);
        v = clean;
      }
    } else if (type != PreferenceStore::Type::None) {
      Say(world, key, "is not a whole number; the stock part is fitted");
      // With the key gone, later loads take the plain "nothing stored" path.
      store.DeleteKey(key);
    }
    levels[static_cast<size_t>(LevelIndex(k.kind))] = v;
  }
  return levels;
}

// An unknown kind stores nothing and a level outside the table is clamped. Payment is up to the
// caller.
void StoreUpgrade(World& world, int car, Upgrade kind, int level) {
  const UpgradeKind* info = FindUpgradeKind(LevelIndex(kind));
  if (!info) return;
  Prefs(world).SetInt(UpgradeKey(car, kind), std::clamp(level, 0, info->maxLevel));
}

CarFigures FiguresOf(const StockCar& stock, const UpgradeEffects& e) {
  CarFigures f;
  f.powerHp = stock.powerHp * e.torque;
  f.torque = stock.torque * e.torque;
  f.brake = stock.brake * e.brake;
  f.topSpeedKmh = std::min(stock.topSpeedKmh * e.topSpeed, kMaxTopSpeed);
  f.massKg = stock.massKg * e.mass;
  // The floor of 1 kW keeps the division below defined for a car with no power.
  const float kw = std::max(f.powerHp * kKwPerHp, 1.0f);
  // With 100 hp, 1200 kg and no upgrades: 74.57 kW, 0.62 * 1200 / 74.57 = 9.98, plus 0.9 gives
  // about 10.9 s. One gearbox level divides the 9.98 by the root of 1.05, for about 10.6 s.
  f.zeroToHundred =
      kLaunchSeconds + kSecondsPerKgPerKw * f.massKg / kw / std::sqrt(e.finalDrive) / std::sqrt(e.grip);
  return f;
}

// Multiplies the car's values in place, so it must run once on a car that still has its stock
// values; a second call would fit the upgrades twice. Without a body just the mass change is left
// out.
void ApplyUpgrades(VehicleController& car, Rigidbody* body, const UpgradeEffects& e) {
  car.engineTorque *= e.torque;
  // Held to 90% of the highest engine speed: 6300 at most for a maxRPM of 7000.
  car.peakRPM = std::min(car.peakRPM + e.peakRPMShift, car.maxRPM * 0.9f);
  car.maxSpeed = std::min(car.maxSpeed * e.topSpeed, kMaxTopSpeed);
  car.finalDrive *= e.finalDrive;
  // Held just under maxRPM, so the engine can still reach the speed at which it shifts up: 6790
  // for a maxRPM of 7000.
  car.shiftUpRPM = std::min(car.shiftUpRPM * e.shiftUpRPM, car.maxRPM * 0.97f);
  car.brakeForce *= e.brake;
  car.suspensionStiffness *= e.stiffness;
  car.suspensionCompression *= e.damping;
  car.suspensionRelaxation *= e.damping;
  car.rollInfluence *= e.roll;
  car.tyreGrip *= e.grip;
  if (body) body->mass *= e.mass;
}

// ---- alignment -------------------------------------------------------------------------------

void AlignmentLimits::Describe(Schema<AlignmentLimits>& s) {
  s.Field("minRideHeight", &AlignmentLimits::minRideHeight).Unit("metres");
  s.Field("maxRideHeight", &AlignmentLimits::maxRideHeight).Unit("metres");
  s.Field("minCamber", &AlignmentLimits::minCamber).Unit("degrees");
  s.Field("maxCamber", &AlignmentLimits::maxCamber).Unit("degrees");
  s.Field("minTrack", &AlignmentLimits::minTrack).Unit("metres");
  s.Field("maxTrack", &AlignmentLimits::maxTrack).Unit("metres");
  s.Field("minWheelSize", &AlignmentLimits::minWheelSize);
  s.Field("maxWheelSize", &AlignmentLimits::maxWheelSize);
  s.Field("radius", &AlignmentLimits::radius).Unit("metres");
  s.Field("archClearance", &AlignmentLimits::archClearance).Unit("metres");
}

// Works in two passes: each value goes into its own range, then ride height and wheel size are
// checked together against the arch. The keep argument names the item that should hold its value
// if the two collide.
Alignment Clamped(const Alignment& in, const AlignmentLimits& L, int keep) {
  auto range = [](float v, float lo, float hi, float fallback) {
    // Infinity and NaN fall back to the stock value. The limits are put in order below because
    // std::clamp is undefined when the low end exceeds the high one.
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
  };
  Alignment a;
  a.rideHeight = range(in.rideHeight, L.minRideHeight, L.maxRideHeight, 0);
  a.camber = range(in.camber, L.minCamber, L.maxCamber, 0);
  a.track = range(in.track, L.minTrack, L.maxTrack, 0);
  a.wheelSize = range(in.wheelSize, L.minWheelSize, L.maxWheelSize, 1);
  const float radius = std::max(L.radius, 0.01f);
  const float room = std::max(L.archClearance, 0.0f);
  // How far the wheel's top has moved up into the arch: a body 0.03 lower and a wheel of radius
  // 0.33 at size 1.1 use 0.03 + 0.033 = 0.063.
  const float used = -a.rideHeight + radius * (a.wheelSize - 1);
  if (used > room) {
    // For that 0.063 against a room of 0.05, keeping the wheel raises the body to -0.017, while
    // keeping the body shrinks the wheel to about 1.06.
    if (keep == static_cast<int>(AlignItem::WheelSize)) {
      // The bigger wheel stays: the body comes up.
      a.rideHeight = std::min(range(radius * (a.wheelSize - 1) - room, L.minRideHeight, L.maxRideHeight, 0),
                              L.maxRideHeight);
      // If the highest allowed body still leaves too little room, the wheel has to shrink after
      // all.
      if (-a.rideHeight + radius * (a.wheelSize - 1) > room) a.wheelSize = 1 + (room + a.rideHeight) / radius;
    } else {
      // The lower body stays: the wheel gets smaller.
      a.wheelSize = std::max(1 + (room + a.rideHeight) / radius, std::min(L.minWheelSize, L.maxWheelSize));
      // If even the smallest allowed wheel does not fit, the body comes up by the rest.
      if (-a.rideHeight + radius * (a.wheelSize - 1) > room) a.rideHeight = radius * (a.wheelSize - 1) - room;
    }
  }
  return a;
}

std::string AlignmentKey(int car, AlignItem item) {
  // In the order of AlignItem, whose value is the index.
  static constexpr std::array<std::string_view, 4> kItems{"rideheight", "camber", "track", "wheelsize"};
  return kitkeys::CarKey(kitkeys::kAlignment, car, kItems[static_cast<size_t>(item)]);
}

Alignment LoadAlignment(World& world, int car, const AlignmentLimits& limits) {
  PreferenceStore& store = Prefs(world);
  Alignment stored;
  // The same order again, because the loop uses i both for the key and for the value it fills. A
  // key that is missing leaves the default in place.
  float* values[] = {&stored.rideHeight, &stored.camber, &stored.track, &stored.wheelSize};
  for (int i = 0; i < 4; ++i) {
    const std::string key = AlignmentKey(car, static_cast<AlignItem>(i));
    const PreferenceStore::Type type = store.TypeOf(key);
    if (type == PreferenceStore::Type::Float) {
      *values[i] = store.GetFloat(key, *values[i]);
    } else if (type != PreferenceStore::Type::None) {
      Say(world, key, "is not a number; the stock setting is used");
      store.DeleteKey(key);
    }
  }
  const Alignment clean = Clamped(stored, limits);
  // The comparison covers the whole setting, and the repair writes all four keys, including any
  // that were missing.
  if (!(clean == stored)) {
    world.log().Warning("Workshop: car " + std::to_string(car) +
                        "'s stored wheel alignment was outside its limits; clamped and stored again");
    StoreAlignment(world, car, clean);
  }
  return clean;
}

// Stores the values as given, so callers clamp them first, as LoadAlignment and the alignment
// screen's Save do.
void StoreAlignment(World& world, int car, const Alignment& a) {
  PreferenceStore& store = Prefs(world);
  store.SetFloat(AlignmentKey(car, AlignItem::RideHeight), a.rideHeight);
  store.SetFloat(AlignmentKey(car, AlignItem::Camber), a.camber);
  store.SetFloat(AlignmentKey(car, AlignItem::Track), a.track);
  store.SetFloat(AlignmentKey(car, AlignItem::WheelSize), a.wheelSize);
}

}  // namespace kc
