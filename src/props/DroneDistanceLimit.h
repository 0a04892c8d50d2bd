// The camera drone's radio link. Once a second it measures how far the drone is from
// where it was launched (where the component was enabled) and shows the signal: five
// bars that go out one by one with distance, a low-signal warning, the glitch picture
// effect and sound when weak, and beyond `distanceLimit` the drone is put back at
// `RespawnPoint`. A drone that falls into water (a trigger tagged "Water") is grounded,
// motors off and falling, until the fix button (FixAndRespawn) puts it back.
//
// All comparisons are strict: at exactly 10 m four bars show, at exactly 70 m nothing is
// reset. A respawn does not move the launch point.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class DroneController;

class DroneDistanceLimit : public Component {
 public:
  Vec3 startPosition{0, 0, 0};  // the launch point
  Ref<DroneController> droneScript;
  EntityRef DroneSamOSebe;   // the drone body: rigid body, flight controller, sound
  float distanceLimit = 70;  // metres
  float GlitchEffect = 50;
  float LowSignal = 40;
  float SignalBar5 = 10;
  float SignalBar4 = 30;
  float SignalBar3 = 40;
  float SignalBar2 = 50;
  float SignalBar1 = 60;
  EntityRef GlitchSoundEffect;
  EntityRef RespawnPoint;
  EntityRef DroneEffect;  // carries the glitch's post-processing effect
  EntityRef LowSingalText;
  EntityRef WaterDroneStatus;
  EntityRef SignalBars;
  EntityRef Bar5, Bar4, Bar3, Bar2, Bar1;
  EntityRef FixButton;
  EntityRef DroneWaterSplash;
  EntityRef DroneElectricDamage;

  static void Describe(Schema<DroneDistanceLimit>& s);
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;

  void FixAndRespawn();
  void ForceRespawnDrone();
  // One pass of the range check (the routine runs one a second).
  void CheckRange();
  float Distance() const;

 private:
  Routine RangeCheck();
  void SetGlitch(bool on);
  void PutBack();
  void SetFlying(bool flying);

  RoutineHandle check_;
};

}  // namespace kc
