/*
 * Places the camera from its target's position and heading. While enabled it is registered with
 * VehicleSceneManager; Follow derives the wanted yaw and height, eases yaw_ and y_ towards them,
 * then writes the transform. followed_ records whose values yaw_ and y_ hold, so a new target
 * snaps.
 */
#include "platform/vehicle/ChaseCamera.h"

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace kc {

KC_COMPONENT(ChaseCamera);

void ChaseCamera::Describe(Schema<ChaseCamera>& s) {
  s.Field("target", &ChaseCamera::target);
  s.Field("distance", &ChaseCamera::distance).Unit("metres");
  s.Field("height", &ChaseCamera::height).Unit("metres");
  s.Field("lookAtHeight", &ChaseCamera::lookAtHeight).Unit("metres");
  s.Field("heightDamping", &ChaseCamera::heightDamping).Unit("per second");
  s.Field("rotationDamping", &ChaseCamera::rotationDamping).Unit("per second");
  s.Op("SetHeight", &ChaseCamera::SetHeight);
}

void ChaseCamera::OnEnable() { world().System<VehicleSceneManager>().AddCamera(this); }
void ChaseCamera::OnDisable() { world().System<VehicleSceneManager>().RemoveCamera(this); }

void ChaseCamera::SetTarget(Entity* e) { target = e; }

void ChaseCamera::Follow(float dt) {
  if (!target) {
    // The vehicle found is kept in target, so a later change of player vehicle is not picked up
    // while target stays set.
    if (VehicleController* vc = world().System<VehicleSceneManager>().activePlayerVehicle())
      target = &vc->entity();
  }
  Entity* t = target.get();
  if (!t) return;
  Transform& tt = t->transform();
  Vec3 fwd = tt.forward();
  float wantedYaw = glm::degrees(std::atan2(fwd.x, fwd.z));
  float wantedY = tt.position().y + height;
  if (!(followed_ == EntityRef(t))) {
    followed_ = t;
    yaw_ = wantedYaw;
    y_ = wantedY;
  } else {
    // Frame-rate independent easing towards the wanted heading and height.
    float kr = 1 - std::exp(-rotationDamping * dt);
    // With damping 3 and dt 0.02 this is 1 - exp(-0.06), closing about 5.8% of the gap.
    float kh = 1 - std::exp(-heightDamping * dt);
    yaw_ += DeltaAngle(yaw_, wantedYaw) * kr;
    y_ += (wantedY - y_) * kh;
  }
  Vec3 behind = glm::angleAxis(glm::radians(yaw_), Vec3(0, 1, 0)) * Vec3(0, 0, -distance);
  Vec3 pos = tt.position() + behind;
  // behind is level, so distance is measured horizontally and the eased height replaces the car's
  // own.
  pos.y = y_;
  Transform& me = transform();
  me.SetPosition(pos);
  me.LookAt(tt.position() + Vec3(0, lookAtHeight, 0));
}

}  // namespace kc
