// A door, the hood, the trunk or a bumper that takes damage. The template gives the part
// a hinge joint and a body (how it swings once loose); when the part starts it keeps
// their settings and removes both, so the part rides rigidly on the car. Every hit is
// counted: at Narazene the HUD marks the part damaged, at Otvorenie the hinge comes back
// (the part swings within the template's limits and can be torn off by a hard enough
// pull, the template's break force), at Odpadnutie — or when the hinge gives way — the
// part falls off: it leaves the car as a free body, plays the part's BreakEffects, and
// after kDebrisSeconds lies as a mesh without physics until the scene ends.
//
// A hit is a solid collider entering the part's trigger, or touching the part's solid
// collider with at least MinHitImpulse. Water, trailers, the car itself, fallen parts
// ("Ignor") and trigger volumes never count. With the damage option ("CarDamageSet") off
// nothing is counted.
#pragma once

#include <cfloat>

#include "platform/core/Component.h"
#include "platform/physics/HingeJoint.h"

namespace kc {

class otvaranie : public Component {
 public:
  static constexpr float kPanelLookup = 0.5f;    // seconds after start: the HUD exists
  static constexpr float kDebrisSeconds = 8.0f;  // a fallen part keeps its physics this long

  JointLimits Limits;  // the template's hinge limits
  Vec3 Axis{1, 0, 0};  // the template's hinge axis
  int CarDamageStatus = 1;
  int Narazene = 0;         // hits: marked damaged
  int Otvorenie = 0;        // hits: swings loose
  int Odpadnutie = 0;       // hits: falls off
  float MinHitImpulse = 0;  // newton-seconds a solid touch needs to count
  EntityRef PartHit;        // this part's HUD indicator
  EntityRef DamagePanel;    // the HUD's "CarDamageStatus"
  bool FrontBumper = false, RearBumper = false, Hood = false, Trunk = false;
  bool FL = false, FR = false, RL = false, RR = false;
  int Hits = 0;
  bool StartHingeJointDeactivated = false;  // riding rigidly, counting hits

  static void Describe(Schema<otvaranie>& s);
  void OnCreate() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& c) override;
  void OnJointBreak(float force) override;
  void AddCarParts();

  // The name of the HUD indicator for the part flags (the last set flag of Hood, Trunk,
  // FL, FR, RL, RR, FrontBumper, RearBumper), or null when none is set.
  const char* IndicatorName() const;

 private:
  void Hit(Collider& other);
  void GoLoose();
  void FallOff(bool jointBroke, float force);
  void ShowStage(const Color& c);
  Routine CleanUp();

  // The template's hinge and body, taken apart at start and put back when loose.
  Vec3 anchor_{0, 0, 0};
  float breakForce_ = FLT_MAX;
  float breakTorque_ = FLT_MAX;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool prepared_ = false;
};

}  // namespace kc
