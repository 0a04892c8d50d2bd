/*
 * Holds three fixed driving presets and four chosen options, kept in memory and mirrored to the
 * preference store. The constructor fills the presets and then loads each option once; later reads
 * come from memory. Each setter checks the range first, then updates memory, stores the value and
 * bumps the revision, so a refused value leaves all three untouched.
 */
#include "platform/vehicle/VehicleSettings.h"

#include <string>

#include "platform/prefs/Prefs.h"

namespace kc {

VehicleSettings::VehicleSettings(World& world) : world_(world) {
  DrivingBehaviour& sim = presets_[kSimulator];
  sim.name = "Simulator";
  sim.frontGrip = 1.45f;
  sim.rearGrip = 1.45f;
  sim.handbrakeGrip = 0.45f;
  sim.steerSpeed = 150;
  sim.highSpeedSteer = 0.3f;
  sim.tractionControl = 0.4f;
  sim.stability = 0.25f;
  sim.counterSteer = 0;

  DrivingBehaviour& race = presets_[kRacing];
  race.name = "Racing";
  race.frontGrip = 2.0f;
  race.rearGrip = 2.1f;
  race.handbrakeGrip = 0.5f;
  race.steerSpeed = 260;
  race.highSpeedSteer = 0.4f;
  race.tractionControl = 0.8f;
  race.stability = 0.6f;
  race.counterSteer = 0.1f;

  DrivingBehaviour& drift = presets_[kDrift];
  drift.name = "Drift";
  drift.frontGrip = 1.6f;
  drift.rearGrip = 1.05f;
  drift.handbrakeGrip = 0.3f;
  drift.steerSpeed = 300;
  drift.highSpeedSteer = 0.6f;
  drift.tractionControl = 0;
  drift.stability = 0.05f;
  drift.counterSteer = 0.5f;

  // The last argument is the number of choices, so valid values run from 0 to one less. It has to
  // grow with its enum, or a new choice would be dropped at the next load.
  units_ = Load(kUnitsKey, kKmh, 2);
  behaviour_ = Load(kBehaviourKey, kSimulator, 3);
  touch_ = Load(kTouchKey, kTouchButtons, 4);
  control_ = Load(kControlKey, kKeyboard, 3);
}

int VehicleSettings::Load(const char* key, int fallback, int count) {
  PreferenceStore& prefs = Prefs(world_);
  // A key that was never stored gives the fallback with no warning, and nothing is written.
  if (!prefs.HasKey(key)) return fallback;
  const int v = prefs.GetInt(key, fallback);
  // With a count of 2, a stored 2 fails this test: it is logged, its key is deleted and the
  // fallback is returned.
  if (v >= 0 && v < count) return v;
  world_.log().Warning(std::string("save data: \"") + key + "\" held " + std::to_string(v) +
                       ", which is not one of its " + std::to_string(count) +
                       " choices; the key is removed and reads " + std::to_string(fallback) + " again");
  prefs.DeleteKey(key);
  return fallback;
}

void VehicleSettings::Store(const char* key, int value) { Prefs(world_).SetInt(key, value); }

void VehicleSettings::ResetToDefaults() {
  units_ = kKmh;
  behaviour_ = kSimulator;
  touch_ = kTouchButtons;
  control_ = kKeyboard;
  // Bumped even if the values were already the defaults, so cached values are refreshed after a
  // reset.
  ++revision_;
}

// An index outside the presets, such as -1 or 3, gives the current behaviour. That one needs no
// check, because Load and SetBehaviour keep its index within 0..2.
const DrivingBehaviour& VehicleSettings::preset(int index) const {
  if (index < 0 || index >= static_cast<int>(presets_.size())) return behaviour();
  return presets_[static_cast<size_t>(index)];
}

bool VehicleSettings::SetSpeedUnits(int units) {
  if (units != kKmh && units != kMph) return false;
  units_ = units;
  Store(kUnitsKey, units);
  ++revision_;
  return true;
}

bool VehicleSettings::SetBehaviour(int index) {
  if (index < 0 || index > 2) return false;
  behaviour_ = index;
  Store(kBehaviourKey, index);
  ++revision_;
  return true;
}

bool VehicleSettings::SetTouchControlType(int type) {
  if (type < 0 || type > 3) return false;
  touch_ = type;
  Store(kTouchKey, type);
  ++revision_;
  return true;
}

bool VehicleSettings::SetControlType(int type) {
  if (type < kKeyboard || type > kGamepad) return false;
  control_ = type;
  Store(kControlKey, type);
  ++revision_;
  return true;
}

float VehicleSettings::ToDisplaySpeed(float kmh) const { return units_ == kMph ? kmh * 0.621371f : kmh; }

const char* VehicleSettings::unitLabel() const { return units_ == kMph ? "mph" : "km/h"; }

}  // namespace kc
