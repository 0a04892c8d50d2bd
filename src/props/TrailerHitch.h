// A trailer's hitch. Hooked on to a car, the trailer is drawn to the car's tow point (the
// car's child named "TowPoint"; a car without one tows from `defaultTowPoint` in its own
// space) and held there by a hinge about the trailer's up axis, made at that moment,
// that lets it swing at most `swingLimit` degrees either way. Release() lets it go; so
// does the joint breaking, the car going away (a fix or repair replaces it) and the
// trailer being disabled.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class HingeJoint;

class TrailerHitch : public Component {
 public:
  EntityRef Hitch;                       // the hitch point on the drawbar; none: the trailer's origin
  float reach = 2.5f;                    // metres between tow point and hitch to hook on
  float swingLimit = 80;                 // degrees either side of straight behind the car
  float breakForce = 1e6f;               // newtons
  Vec3 defaultTowPoint{0, 0.5f, -2.3f};  // car space, for a car without "TowPoint"
  EntityRef towedBy;                     // the car pulling it now; none when free

  static void Describe(Schema<TrailerHitch>& s);
  void FixedUpdate() override;
  void OnDisable() override;
  void OnJointBreak(float force) override;

  // To the player's car (tagged "Player"), if its tow point is within reach.
  void Hook();
  void Release();
  void ToggleHitch();

  // Hooks on to this car if its tow point is within reach; whether the trailer is hooked.
  bool HookTo(Entity& car);
  bool towing() const { return towedBy.get() != nullptr; }
  // Metres from the car's tow point to this trailer's hitch.
  float GapTo(Entity& car) const;
  Vec3 HitchPosition() const;
  Vec3 TowPointOf(Entity& car) const;

 private:
  Ref<HingeJoint> joint_;
};

}  // namespace kc
