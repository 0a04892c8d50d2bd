/*
 * Measures the straight-line distance from the launch point in a repeating routine and turns it
 * into signal widgets, glitch effects and, past the limit, a reset. OnEnable captures the launch
 * point and starts the routine; OnDisable stops it. Water takes a separate path: OnTriggerEnter
 * grounds the drone through SetFlying(false), and FixAndRespawn reverses that with
 * SetFlying(true). PutBack is the common last step of the range reset, the fix and the forced
 * respawn.
 */
#include "props/DroneDistanceLimit.h"

#include <glm/geometric.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/drone/DroneController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/PostProcessing.h"
#include "props/PropZones.h"

namespace kc {

namespace {
constexpr float kCheckInterval = 1;  // seconds of game time between range checks
constexpr const char* kWaterTag = "Water";
}  // namespace

void DroneDistanceLimit::Describe(Schema<DroneDistanceLimit>& s) {
  s.Field("startPosition", &DroneDistanceLimit::startPosition).Unit("metres");
  s.Field("droneScript", &DroneDistanceLimit::droneScript);
  s.Field("DroneSamOSebe", &DroneDistanceLimit::DroneSamOSebe);
  s.Field("distanceLimit", &DroneDistanceLimit::distanceLimit).Unit("metres");
  s.Field("GlitchEffect", &DroneDistanceLimit::GlitchEffect).Unit("metres");
  s.Field("LowSignal", &DroneDistanceLimit::LowSignal).Unit("metres");
  s.Field("SignalBar5", &DroneDistanceLimit::SignalBar5).Unit("metres");
  s.Field("SignalBar4", &DroneDistanceLimit::SignalBar4).Unit("metres");
  s.Field("SignalBar3", &DroneDistanceLimit::SignalBar3).Unit("metres");
  s.Field("SignalBar2", &DroneDistanceLimit::SignalBar2).Unit("metres");
  s.Field("SignalBar1", &DroneDistanceLimit::SignalBar1).Unit("metres");
  s.Field("GlitchSoundEffect", &DroneDistanceLimit::GlitchSoundEffect);
  s.Field("RespawnPoint", &DroneDistanceLimit::RespawnPoint);
  s.Field("DroneEffect", &DroneDistanceLimit::DroneEffect);
  s.Field("LowSingalText", &DroneDistanceLimit::LowSingalText);
  s.Field("WaterDroneStatus", &DroneDistanceLimit::WaterDroneStatus);
  s.Field("SignalBars", &DroneDistanceLimit::SignalBars);
  s.Field("Bar5", &DroneDistanceLimit::Bar5);
  s.Field("Bar4", &DroneDistanceLimit::Bar4);
  s.Field("Bar3", &DroneDistanceLimit::Bar3);
  s.Field("Bar2", &DroneDistanceLimit::Bar2);
  s.Field("Bar1", &DroneDistanceLimit::Bar1);
  s.Field("FixButton", &DroneDistanceLimit::FixButton);
  s.Field("DroneWaterSplash", &DroneDistanceLimit::DroneWaterSplash);
  s.Field("DroneElectricDamage", &DroneDistanceLimit::DroneElectricDamage);
  s.Op("FixAndRespawn", &DroneDistanceLimit::FixAndRespawn);
  s.Op("ForceRespawnDrone", &DroneDistanceLimit::ForceRespawnDrone);
}
KC_COMPONENT(DroneDistanceLimit);

// Overwrites startPosition and droneScript, whatever the scene stored in them. Whoever activates
// the drone must therefore place it first, and enabling the component again elsewhere moves the
// launch point.
void DroneDistanceLimit::OnEnable() {
  startPosition = transform().position();
  droneScript = GetComponent<DroneController>();
  check_ = StartRoutine(RangeCheck());
}

// The routine loops forever, so it has to be stopped through the handle kept in OnEnable.
void DroneDistanceLimit::OnDisable() { StopRoutine(check_); }

float DroneDistanceLimit::Distance() const { return glm::distance(startPosition, transform().position()); }

Routine DroneDistanceLimit::RangeCheck() {
  for (;;) {
    // Checks before waiting, so the widgets do not stay stale for the first second.
    CheckRange();
    co_await WaitSeconds(kCheckInterval);
  }
}

// Switches the effect component and leaves the object carrying it active.
void DroneDistanceLimit::SetGlitch(bool on) {
  if (Entity* e = DroneEffect.get())
    if (PostProcessing* effect = e->GetComponent<PostProcessing>()) effect->SetEnabled(on);
}

void DroneDistanceLimit::CheckRange() {
  // With the default limits, at 35 m bars 3, 2 and 1 show and there is no warning; at 55 m bar 1
  // alone is left, with the low-signal text and the glitch on.
  props::SetShown(Bar5, Distance() < SignalBar5);
  props::SetShown(Bar4, Distance() < SignalBar4);
  props::SetShown(Bar3, Distance() < SignalBar3);
  props::SetShown(Bar2, Distance() < SignalBar2);
  props::SetShown(Bar1, Distance() < SignalBar1);
  props::SetShown(LowSingalText, Distance() > LowSignal);
  const bool weak = Distance() > GlitchEffect;
  SetGlitch(weak);
  props::SetShown(GlitchSoundEffect, weak);
  if (Distance() > distanceLimit) {
    // The glitch picture was switched on just above, since the drone is also past GlitchEffect
    // with the default limits; it is cleared before the drone is moved back.
    SetGlitch(false);
    PutBack();
  }
}

// Stopped, at the respawn point's pose; the flight controller holds the height there.
void DroneDistanceLimit::PutBack() {
  Entity* body = DroneSamOSebe.get();
  if (Rigidbody* rb = body ? body->GetComponent<Rigidbody>() : nullptr) rb->SetVelocity(Vec3(0));
  // Without a respawn point the drone is stopped and holds where it is.
  if (Entity* at = RespawnPoint.get()) {
    const Vec3 p = at->transform().position();
    const Quat q = at->transform().rotation();
    if (Rigidbody* own = GetComponent<Rigidbody>())
      own->Teleport(p, q);
    else
      transform().SetPositionAndRotation(p, q);
  }
  // Comes after the move, so that the place held is the new one.
  if (DroneController* c = droneScript.get()) c->HoldHere();
}

// One switch for both directions. Grounded means motors and flight controller off, gravity on so
// the body falls, engine sound off and the water status shown; flying is the exact reverse.
void DroneDistanceLimit::SetFlying(bool flying) {
  Entity* body = DroneSamOSebe.get();
  if (DroneController* c = droneScript.get()) {
    c->SetMotorOn(flying);
  }
  if (Rigidbody* rb = body ? body->GetComponent<Rigidbody>() : nullptr) rb->useGravity = !flying;
  props::SetShown(GlitchSoundEffect, !flying);
  props::SetShown(WaterDroneStatus, !flying);
  if (DroneController* c = droneScript.get()) c->SetEnabled(flying);
  if (AudioSource* sound = body ? body->GetComponent<AudioSource>() : nullptr) sound->SetEnabled(flying);
}

void DroneDistanceLimit::OnTriggerEnter(Collider& other) {
  // The tag is read from the collider's own object, not from its parents.
  if (!other.entity().CompareTag(kWaterTag)) return;
  props::SetShown(SignalBars, false);
  SetFlying(false);
  props::SetShown(FixButton, true);
  props::SetShown(DroneWaterSplash, true);
  props::SetShown(DroneElectricDamage, true);
}

void DroneDistanceLimit::FixAndRespawn() {
  props::SetShown(SignalBars, true);
  // Flight is restored before PutBack, so the controller is enabled again and gravity is off when
  // the drone is told to hold.
  SetFlying(true);
  PutBack();
  props::SetShown(FixButton, false);
  props::SetShown(DroneWaterSplash, false);
  props::SetShown(DroneElectricDamage, false);
}

// Moves the drone without touching what a fall into water switched; FixAndRespawn is the call that
// reverses that.
void DroneDistanceLimit::ForceRespawnDrone() { PutBack(); }

}  // namespace kc
