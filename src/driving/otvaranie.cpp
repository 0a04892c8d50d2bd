#include "driving/otvaranie.h"

#include <glm/geometric.hpp>
#include <string>

#include "driving/BreakEffects.h"
#include "garage/SaveKeys.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Image.h"

namespace kc {

namespace {
constexpr Color kDamaged = Color::FromBytes(230, 200, 0, 200);
constexpr Color kLoose = Color::FromBytes(255, 35, 0, 200);
constexpr Color kGone = Color::FromBytes(0, 0, 0, 150);
constexpr const char* kPanelState = "CarStatusDamageShow";

// Disabled at once (out of the physics now), destroyed at the end of the frame.
void Remove(World& w, Component* c) {
  if (!c) return;
  c->SetEnabled(false);
  w.Destroy(c);
}

Entity* FindHud(World& w, const char* name) {
  Entity* e = w.Find(name);
  return e ? e : w.FindIncludingInactive(name);
}
}  // namespace

void otvaranie::Describe(Schema<otvaranie>& s) {
  s.Field("Limits", &otvaranie::Limits);
  s.Field("Axis", &otvaranie::Axis);
  s.Field("CarDamageStatus", &otvaranie::CarDamageStatus);
  s.Field("Narazene", &otvaranie::Narazene);
  s.Field("Otvorenie", &otvaranie::Otvorenie);
  s.Field("Odpadnutie", &otvaranie::Odpadnutie);
  s.Field("MinHitImpulse", &otvaranie::MinHitImpulse).Unit("N s");
  s.Field("PartHit", &otvaranie::PartHit);
  s.Field("DamagePanel", &otvaranie::DamagePanel);
  s.Field("FrontBumper", &otvaranie::FrontBumper);
  s.Field("RearBumper", &otvaranie::RearBumper);
  s.Field("Hood", &otvaranie::Hood);
  s.Field("Trunk", &otvaranie::Trunk);
  s.Field("FL", &otvaranie::FL);
  s.Field("FR", &otvaranie::FR);
  s.Field("RL", &otvaranie::RL);
  s.Field("RR", &otvaranie::RR);
  s.Field("Hits", &otvaranie::Hits);
  s.Field("StartHingeJointDeactivated", &otvaranie::StartHingeJointDeactivated);
  s.Op("AddCarParts", &otvaranie::AddCarParts);
}
KC_COMPONENT(otvaranie);

// The hinge and body go as soon as the part exists, so that not one physics step swings
// it before its Start.
void otvaranie::OnCreate() {
  if (HingeJoint* j = entity().GetComponent<HingeJoint>()) {
    Limits = j->limits;
    Axis = j->axis;
    anchor_ = j->anchor;
    breakForce_ = j->breakForce;
    breakTorque_ = j->breakTorque;
    if (Rigidbody* rb = entity().GetComponent<Rigidbody>()) {
      mass_ = rb->mass;
      drag_ = rb->drag;
      angularDrag_ = rb->angularDrag;
      Remove(world(), rb);
    }
    Remove(world(), j);
    prepared_ = true;
  }
}

// A: the option; a part that had a hinge now counts hits.
void otvaranie::Start() {
  Invoke("AddCarParts", kPanelLookup);
  CarDamageStatus = Prefs(world()).GetInt(keys::CarDamageSet(), 1);
  StartHingeJointDeactivated = prepared_;
}

const char* otvaranie::IndicatorName() const {
  const char* name = nullptr;
  if (Hood) name = "HoodHit";
  if (Trunk) name = "TrunkHit";
  if (FL) name = "FLHit";
  if (FR) name = "FRHit";
  if (RL) name = "RLHit";
  if (RR) name = "RRHit";
  if (FrontBumper) name = "FrontHit";
  if (RearBumper) name = "RearHit";
  return name;
}

// B: the HUD, half a second after the car started.
void otvaranie::AddCarParts() {
  DamagePanel = FindHud(world(), "CarDamageStatus");
  const char* name = IndicatorName();
  PartHit = name ? FindHud(world(), name) : nullptr;
}

void otvaranie::OnTriggerEnter(Collider& other) {
  if (!other.isTrigger) Hit(other);
}

void otvaranie::OnCollisionEnter(const Collision& c) {
  if (c.collider && !c.collider->isTrigger && glm::length(c.impulse) >= MinHitImpulse) Hit(*c.collider);
}

// C: one hit; the stages are tested in order, so equal thresholds apply together.
void otvaranie::Hit(Collider& other) {
  if (CarDamageStatus != 1 || !StartHingeJointDeactivated) return;
  const Entity& o = other.entity();
  if (o.CompareTag("Water") || o.name() == "Ignor" || o.name() == "Water" || o.CompareTag("Trailer") ||
      o.CompareTag("Player") || o.CompareTag("Ignor"))
    return;
  ++Hits;
  if (Hits == Narazene) ShowStage(kDamaged);
  if (Hits == Otvorenie) {
    GoLoose();
    ShowStage(kLoose);
  }
  if (Hits >= Odpadnutie) FallOff(false, 0);
}

// The template's hinge again, to the car's body, the part moving with the car.
void otvaranie::GoLoose() {
  if (entity().GetComponent<HingeJoint>()) return;
  Entity& car = entity().Root();
  Rigidbody* carBody = &car != &entity() ? car.GetComponent<Rigidbody>() : nullptr;
  auto* j = entity().AddComponent<HingeJoint>();  // brings a body
  Rigidbody* rb = entity().GetComponent<Rigidbody>();
  if (rb) {
    rb->mass = mass_;
    rb->drag = drag_;
    rb->angularDrag = angularDrag_;
    if (carBody) {
      rb->velocity = carBody->GetPointVelocity(transform().position());
      rb->angularVelocity = carBody->GetAngularVelocity();
    }
  }
  j->connectedBody = carBody;
  j->anchor = anchor_;
  j->axis = Axis;
  j->useLimits = true;
  j->limits = Limits;
  j->breakForce = breakForce_;
  j->breakTorque = breakTorque_;
}

// The hinge gave way under a pull: the part falls off as if the last hit had torn it.
void otvaranie::OnJointBreak(float force) {
  if (StartHingeJointDeactivated) FallOff(true, force);
}

void otvaranie::FallOff(bool jointBroke, float force) {
  HingeJoint* j = entity().GetComponent<HingeJoint>();
  if (j && !jointBroke) force = j->currentForce();
  Remove(world(), j);
  Rigidbody* rb = entity().GetComponent<Rigidbody>();
  if (!rb) {
    // Torn off before it ever swung: it still falls to the road.
    rb = entity().AddComponent<Rigidbody>();
    rb->mass = mass_;
    rb->drag = drag_;
    rb->angularDrag = angularDrag_;
    Entity& car = entity().Root();
    if (Rigidbody* carBody = &car != &entity() ? car.GetComponent<Rigidbody>() : nullptr)
      rb->velocity = carBody->GetPointVelocity(transform().position());
  }
  transform().SetParent(nullptr, true);
  StartHingeJointDeactivated = false;
  StartRoutine(CleanUp());
  entity().SetTag("Ignor");
  ShowStage(kGone);
  // The joint's own break plays the effects by itself; a torn-off part plays them here.
  if (!jointBroke)
    for (BreakEffects* fx : entity().GetComponents<BreakEffects>()) fx->PlayEffects(force);
}

void otvaranie::ShowStage(const Color& c) {
  if (Entity* panel = DamagePanel.get())
    if (Animator* a = panel->GetComponent<Animator>()) a->Play(kPanelState);
  if (Entity* hit = PartHit.get())
    if (Image* img = hit->GetComponent<Image>()) img->color = c;
}

// D: the debris settles, then keeps only its mesh.
Routine otvaranie::CleanUp() {
  co_await WaitSeconds(kDebrisSeconds);
  if (Rigidbody* rb = entity().GetComponent<Rigidbody>()) {
    Remove(world(), rb);
    for (Collider* c : entity().GetComponents<Collider>()) Remove(world(), c);
    world().Destroy(this);
  }
}

}  // namespace kc
