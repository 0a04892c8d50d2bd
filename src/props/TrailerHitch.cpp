/*
 * Joins a trailer to a car with a hinge joint that is created on hooking and destroyed on release.
 * Hook finds the player's car and passes it to HookTo, which checks bodies and reach, drops any
 * earlier car, moves the trailer on to the tow point and builds the joint. HookTo sets joint_ and
 * towedBy together, and Release and OnJointBreak clear both; FixedUpdate compares them to notice a
 * car that has gone.
 */
#include "props/TrailerHitch.h"

#include <glm/geometric.hpp>

#include "platform/core/Format.h"
#include "platform/core/World.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "props/PropZones.h"

namespace kc {

namespace {
constexpr const char* kTowPointName = "TowPoint";
}

void TrailerHitch::Describe(Schema<TrailerHitch>& s) {
  s.Field("Hitch", &TrailerHitch::Hitch);
  s.Field("reach", &TrailerHitch::reach).Unit("metres");
  s.Field("swingLimit", &TrailerHitch::swingLimit).Unit("degrees");
  s.Field("breakForce", &TrailerHitch::breakForce).Unit("N");
  s.Field("defaultTowPoint", &TrailerHitch::defaultTowPoint).Unit("metres");
  s.Field("towedBy", &TrailerHitch::towedBy);
  s.Op("Hook", &TrailerHitch::Hook);
  s.Op("Release", &TrailerHitch::Release);
  s.Op("ToggleHitch", &TrailerHitch::ToggleHitch);
}
KC_COMPONENT(TrailerHitch);

Vec3 TrailerHitch::HitchPosition() const {
  Entity* h = Hitch.get();
  return h ? h->transform().position() : transform().position();
}

Vec3 TrailerHitch::TowPointOf(Entity& car) const {
  if (Entity* p = car.Find(kTowPointName)) return p->transform().position();
  return car.transform().TransformPoint(defaultTowPoint);
}

float TrailerHitch::GapTo(Entity& car) const { return glm::distance(TowPointOf(car), HitchPosition()); }

void TrailerHitch::Hook() {
  Entity* car = world().FindWithTag(props::kPlayerTag);
  if (!car) {
    world().log().Info("TrailerHitch: no car to hook on to");
    return;
  }
  HookTo(*car);
}

bool TrailerHitch::HookTo(Entity& car) {
  // A car already towing this trailer counts as success, with no second joint and no move.
  if (towedBy.get() == &car) return true;
  Rigidbody* carBody = car.GetComponent<Rigidbody>();
  Rigidbody* body = GetComponent<Rigidbody>();
  // The last test refuses the trailer itself as the car, which would join a body to itself.
  if (!carBody || !body || &car == &entity()) {
    world().log().Warning("TrailerHitch on " + EntityPathOf(&entity()) + ": " + EntityPathOf(&car) +
                          " and the trailer both need a body to hitch");
    return false;
  }
  const float gap = GapTo(car);
  if (gap > reach) {
    world().log().Info("TrailerHitch: the tow point is " + FloatToString(gap) + " m from the hitch, too far");
    return false;
  }
  // Comes after the checks, so a refused hook leaves the present car attached.
  Release();
  // Close the gap so the joint holds the hitch on the tow point, not where it stood.
  const Vec3 shift = TowPointOf(car) - HitchPosition();
  // The rotation is kept, so moving the origin by the gap moves the hitch equally: with the hitch
  // at z 5, the tow point at z 6 and the origin at z 2, the origin goes to z 3.
  body->Teleport(transform().position() + shift, transform().rotation());
  // Starting at the car's velocity spares the new joint a jerk between bodies moving at different
  // speeds.
  body->SetVelocity(carBody->velocity);

  HingeJoint* j = entity().AddComponent<HingeJoint>();
  j->connectedBody = carBody;
  // The anchor is in the trailer's own space, so the hitch's world position is converted.
  j->anchor = transform().InverseTransformPoint(HitchPosition());
  j->axis = {0, 1, 0};
  j->useLimits = true;
  j->limits.min = -swingLimit;
  j->limits.max = swingLimit;
  j->breakForce = breakForce;
  j->enableCollision = false;
  joint_ = j;
  towedBy = &car;
  world().log().Info("Trailer hitched");
  return true;
}

void TrailerHitch::Release() {
  if (HingeJoint* j = joint_.get()) {
    j->SetEnabled(false);  // lets go at once, not at the end of the frame
    world().Destroy(j);
  }
  // Read before the references are cleared. With nothing hitched, or a car that is already gone,
  // this is false and no message is logged.
  const bool was = towedBy.get() != nullptr;
  joint_ = nullptr;
  towedBy = nullptr;
  if (was) world().log().Info("Trailer released");
}

void TrailerHitch::ToggleHitch() {
  if (towing())
    Release();
  else
    Hook();
}

// A car replaced by a fix or repair leaves a joint to nothing, which would pin the
// trailer to the world: let go before the physics step sees it.
void TrailerHitch::FixedUpdate() {
  if (joint_.get() && !towedBy.get()) Release();
}

void TrailerHitch::OnDisable() { Release(); }

// Clears the references without destroying the joint, unlike Release.
void TrailerHitch::OnJointBreak(float) {
  joint_ = nullptr;
  towedBy = nullptr;
  world().log().Info("Trailer released");
}

}  // namespace kc
