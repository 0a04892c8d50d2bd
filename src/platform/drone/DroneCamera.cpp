/*
 * Places a camera relative to a drone once a frame, after the other updates. Follow takes the
 * drone's heading, then either sets the pose straight from the nose or eases a remembered position
 * and yaw towards the place behind the drone. That chase position passes through ClearOfWalls,
 * which casts rays from the point looked at, before the camera is moved. The state kept between
 * frames counts only while followed_ names the same drone.
 */
#include "platform/drone/DroneCamera.h"

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/drone/DroneController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace kc {

KC_COMPONENT(DroneCamera);

namespace {
constexpr float kMinRayLength = 1e-3f;  // metres
// A ray that meets the drone's own body goes on from just beyond the hit, at most this
// many times.
constexpr int kMaxRayPasses = 3;
constexpr float kRayStepPast = 0.01f;  // metres
}  // namespace

void DroneCamera::Describe(Schema<DroneCamera>& s) {
  s.Field("target", &DroneCamera::target);
  s.Field("firstPerson", &DroneCamera::firstPerson);
  s.Field("distance", &DroneCamera::distance).Unit("metres");
  s.Field("height", &DroneCamera::height).Unit("metres");
  s.Field("lookAtHeight", &DroneCamera::lookAtHeight).Unit("metres");
  s.Field("followDamping", &DroneCamera::followDamping).Unit("per second");
  s.Field("rotationDamping", &DroneCamera::rotationDamping).Unit("per second");
  s.Field("noseOffset", &DroneCamera::noseOffset).Unit("metres");
  s.Field("gimbalPitch", &DroneCamera::gimbalPitch).Unit("degrees");
  s.Field("wallMargin", &DroneCamera::wallMargin).Unit("metres");
  s.Op("SetFirstPerson", &DroneCamera::SetFirstPerson);
  s.Op("ToggleView", &DroneCamera::ToggleView);
}

// Forgetting the drone makes the next chase frame start at its wanted place rather than ease from
// an old one.
void DroneCamera::OnEnable() { followed_ = EntityRef(); }

void DroneCamera::LateUpdate() { Follow(time().deltaTime); }

void DroneCamera::Follow(float dt) {
  if (!target)
    if (DroneController* d = world().FindObjectOfType<DroneController>()) target = &d->entity();
  Entity* drone = target.get();
  if (!drone) return;
  Transform& dronePose = drone->transform();
  Vec3 fwd = dronePose.forward();
  fwd.y = 0;
  // A forward along +z gives 0 degrees and along +x gives 90. Pointing straight up or down leaves
  // no heading, so the last eased yaw is used.
  float wantedYaw = glm::length(fwd) > 1e-4f ? glm::degrees(std::atan2(fwd.x, fwd.z)) : yaw_;
  Quat heading = AngleAxis(wantedYaw, kUp);
  Transform& me = transform();
  if (firstPerson) {
    // A gimbal: the lens keeps the heading and a fixed look down, whatever the tilt.
    me.SetPositionAndRotation(dronePose.TransformPoint(noseOffset), heading * AngleAxis(gimbalPitch, kRight));
    // Going back to the chase view then snaps into place, as the remembered position is out of
    // date by that time.
    followed_ = EntityRef();
    return;
  }
  Vec3 focus = dronePose.position() + kUp * lookAtHeight;
  if (!(followed_ == EntityRef(drone))) {
    followed_ = drone;
    yaw_ = wantedYaw;
    position_ = dronePose.position() + heading * Vec3(0, height, -distance);
  } else {
    // It moves with the drone, and eases only the way it swings round behind it, so the
    // distance does not grow with the speed.
    position_ += dronePose.position() - dronePosition_;
    // The exponential makes the easing independent of the frame rate: at 4 per second and a 0.02 s
    // frame, 1 - exp(-0.08) closes about 7.7% of the gap.
    yaw_ += DeltaAngle(yaw_, wantedYaw) * (1 - std::exp(-rotationDamping * dt));
    Vec3 wanted = dronePose.position() + AngleAxis(yaw_, kUp) * Vec3(0, height, -distance);
    position_ += (wanted - position_) * (1 - std::exp(-followDamping * dt));
  }
  dronePosition_ = dronePose.position();
  // The shortened position is not stored in position_, so the view returns to its eased place as
  // soon as the wall is out of the way.
  me.SetPosition(ClearOfWalls(focus, position_, *drone));
  me.LookAt(focus);
}

Vec3 DroneCamera::ClearOfWalls(const Vec3& from, const Vec3& to, const Entity& drone) {
  PhysicsWorld* physics = world().FindSystem<PhysicsWorld>();
  Vec3 d = to - from;
  float len = glm::length(d);
  // Nearly equal points have no usable direction, and dividing by their distance would spoil the
  // result.
  if (!physics || len < kMinRayLength) return to;
  Vec3 dir = d / len;
  const Rigidbody* own = drone.GetComponent<Rigidbody>();
  Vec3 start = from;
  float travelled = 0;
  for (int pass = 0; pass < kMaxRayPasses; ++pass) {
    RaycastHit hit;
    if (!physics->Raycast(start, dir, hit, len - travelled)) return to;
    travelled += hit.distance;
    // The null test matters: a wall without a body would otherwise match a drone without one.
    if (hit.rigidbody && hit.rigidbody == own) {
      travelled += kRayStepPast;
      start = from + dir * travelled;
      continue;
    }
    // A wall 2 m from the focus with a margin of 0.3 puts the camera at 1.7 m; the floor of 0
    // stops it passing behind the focus.
    return from + dir * std::max(travelled - wallMargin, 0.0f);
  }
  return to;
}

}  // namespace kc
