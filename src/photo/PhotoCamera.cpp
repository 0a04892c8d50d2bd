/*
 * Orbits a target by keeping yaw, pitch and distance as numbers and rebuilding the camera's pose
 * from them in each LateUpdate. Touch input changes the distance or the turning velocities, the
 * velocities change the angles, and the limits are applied before the pose is built. Start must
 * take the angles from the scene first, or the camera would jump to the stored ones. Without a
 * target nothing moves.
 */
#include "photo/PhotoCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"

namespace kc {

namespace {
constexpr float kSwipeGain = 0.01f;  // degrees per frame per pixel, times xSpeed / ySpeed
constexpr float kPinchGain = 0.02f;  // metres per pixel of pinch, times zoomSpeed
constexpr float kAutoOrbitGain = 10;  // degrees per second, times orbitingSpeed

// An angle as -180..180, as a player would read the camera's tilt.
float Signed(float degrees) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 becomes
  // -10, and -190 becomes 170.
  float a = std::fmod(degrees, 360.0f);
  if (a >= 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}
}  // namespace

void PhotoCamera::Describe(Schema<PhotoCamera>& s) {
  s.Field("CarTarget", &PhotoCamera::CarTarget);
  s.Field("EnableOrbiting", &PhotoCamera::EnableOrbiting);
  s.Field("xSpeed", &PhotoCamera::xSpeed);
  s.Field("ySpeed", &PhotoCamera::ySpeed);
  s.Field("orbitingSpeed", &PhotoCamera::orbitingSpeed);
  s.Field("maxOrbitSpeedX", &PhotoCamera::maxOrbitSpeedX).Unit("degrees per frame");
  s.Field("maxOrbitSpeedY", &PhotoCamera::maxOrbitSpeedY).Unit("degrees per frame");
  s.Field("smoothTime", &PhotoCamera::smoothTime);
  s.Field("yMinLimit", &PhotoCamera::yMinLimit).Unit("degrees");
  s.Field("yMaxLimit", &PhotoCamera::yMaxLimit).Unit("degrees");
  s.Field("xMinLimit", &PhotoCamera::xMinLimit).Unit("degrees");
  s.Field("xMaxLimit", &PhotoCamera::xMaxLimit).Unit("degrees");
  s.Field("enableZooming", &PhotoCamera::enableZooming);
  s.Field("zoomSpeed", &PhotoCamera::zoomSpeed);
  s.Field("distance", &PhotoCamera::distance).Unit("metres");
  s.Field("distanceMin", &PhotoCamera::distanceMin).Unit("metres");
  s.Field("distanceMax", &PhotoCamera::distanceMax).Unit("metres");
  s.Field("xOffset", &PhotoCamera::xOffset).Unit("metres");
  s.Field("yOffset", &PhotoCamera::yOffset).Unit("metres");
  s.Field("zOffset", &PhotoCamera::zOffset).Unit("metres");
  s.Field("enableAutomaticOrbiting", &PhotoCamera::enableAutomaticOrbiting);
  s.Field("rotationYAxis", &PhotoCamera::rotationYAxis).Unit("degrees");
  s.Field("rotationXAxis", &PhotoCamera::rotationXAxis).Unit("degrees");
  s.Field("rotation", &PhotoCamera::rotation);
  s.Field("velocityX", &PhotoCamera::velocityX).Unit("degrees per frame");
  s.Field("velocityY", &PhotoCamera::velocityY).Unit("degrees per frame");
  s.Op("StopRotate", &PhotoCamera::StopRotate);
  s.Op("ChangeXoffset", &PhotoCamera::ChangeXoffset);
  s.Op("ChangeYoffset", &PhotoCamera::ChangeYoffset);
  s.Op("ChangeDistance", &PhotoCamera::ChangeDistance);
}
KC_COMPONENT(PhotoCamera);

// Pinching needs several fingers; the big map's camera turns that off when it closes, so
// every time photo mode comes on it is turned on again.
void PhotoCamera::OnEnable() {
  Input& in = world().System<Input>();
  if (!in.multiTouchEnabled()) in.SetMultiTouchEnabled(true);
}

void PhotoCamera::Start() {
  // A target set beforehand is kept. Otherwise the root of the tagged object is taken, so the
  // orbit centres on the whole car even if the tag sits on a child.
  if (!CarTarget)
    if (Entity* player = world().FindWithTag("Player")) CarTarget = &player->transform().root().entity();
  const Vec3 e = transform().eulerAngles();
  rotationYAxis = e.y;
  // An upward tilt can be read as 350 degrees, which the pitch limit would cut to 80; as -10 it
  // stays inside the limits.
  rotationXAxis = Signed(e.x);
  // LateUpdate sets the rotation itself, so physics must not turn the body as well.
  if (auto* body = GetComponent<Rigidbody>()) body->freezeRotation = true;
}

void PhotoCamera::LateUpdate() {
  const Entity* target = CarTarget.get();
  if (!target) return;
  const float dt = time().unscaledDeltaTime;
  Vec2 swipe(0, 0);
  if (EnableOrbiting)
    if (const Input* in = world().FindSystem<Input>()) {
      // Exactly two fingers zoom and exactly one turns. With zooming disabled two fingers do
      // nothing, as the other branch needs a single touch.
      if (in->touchCount() == 2 && enableZooming) {
        const Touch& a = in->GetTouch(0);
        const Touch& b = in->GetTouch(1);
        // The earlier finger gap is rebuilt from the movement deltas. Fingers spreading from 200
        // to 250 pixels give (200 - 250) * 1 * 0.02, which brings the camera 1 metre closer.
        const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
        const float now = glm::length(a.position - b.position);
        distance = Clamp(distance + (before - now) * zoomSpeed * kPinchGain, distanceMin, distanceMax);
      } else if (in->touchCount() == 1) {
        swipe = in->GetTouch(0).deltaPosition;
      }
    }
  if (EnableOrbiting) {
    // Swipes add to the velocity and nothing damps it in this branch, so the turn goes on after
    // the finger lifts. At xSpeed 10, a 20 pixel swipe adds 2 degrees per frame, up to the limit
    // of 5.
    velocityX = Clamp(velocityX + swipe.x * xSpeed * kSwipeGain, -maxOrbitSpeedX, maxOrbitSpeedX);
    velocityY = Clamp(velocityY + swipe.y * ySpeed * kSwipeGain, -maxOrbitSpeedY, maxOrbitSpeedY);
    rotationYAxis += velocityX;
    rotationXAxis -= velocityY;
  } else {
    // The cap at 1 makes a long frame stop the spin instead of reversing it. With smoothTime 2 and
    // a 0.02 s frame, t is 0.04 and 96% of the velocity remains.
    const float t = Clamp(dt * smoothTime, 0.0f, 1.0f);
    velocityX *= 1 - t;
    velocityY *= 1 - t;
    rotationYAxis += velocityX;
  }
  rotationXAxis = Clamp(rotationXAxis, yMinLimit, yMaxLimit);
  rotationYAxis = Clamp(rotationYAxis, xMinLimit, xMaxLimit);
  if (EnableOrbiting && enableAutomaticOrbiting) rotationYAxis += orbitingSpeed * dt * kAutoOrbitGain;
  rotation = EulerToQuat(Vec3(rotationXAxis, rotationYAxis, 0));
  // The camera backs away from the target along its own view axis. The offsets are added
  // unrotated, so they shift it along the world's axes whatever the angle.
  const Vec3 position =
      target->transform().position() + rotation * Vec3(0, 0, -distance) + Vec3(xOffset, yOffset, zOffset);
  transform().SetPositionAndRotation(position, rotation);
}

// This is a toggle: the first call lets the spin run out in LateUpdate, the next gives control
// back to touch.
void PhotoCamera::StopRotate() { EnableOrbiting = !EnableOrbiting; }

}  // namespace kc
