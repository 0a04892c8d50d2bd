/*
 * Flies a camera from keyboard and mouse. Each update first handles the on/off key, then turns the
 * camera from accumulated yaw and pitch, and then moves it along its newly turned axes, all scaled
 * by the frame time.
 */
#include "photo/Kestrava_CameraMove.h"

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace kc {

void Kestrava_CameraMove::Describe(Schema<Kestrava_CameraMove>& s) {
  s.Field("cameraSensitivity", &Kestrava_CameraMove::cameraSensitivity);
  s.Field("climbSpeed", &Kestrava_CameraMove::climbSpeed).Unit("metres per second");
  s.Field("normalMoveSpeed", &Kestrava_CameraMove::normalMoveSpeed).Unit("metres per second");
  s.Field("slowMoveFactor", &Kestrava_CameraMove::slowMoveFactor);
  s.Field("fastMoveFactor", &Kestrava_CameraMove::fastMoveFactor);
  s.Field("showCursor", &Kestrava_CameraMove::showCursor);
  s.Field("rotationX", &Kestrava_CameraMove::rotationX).Unit("degrees");
  s.Field("rotationY", &Kestrava_CameraMove::rotationY).Unit("degrees");
  s.Field("isActive", &Kestrava_CameraMove::isActive);
}
KC_COMPONENT(Kestrava_CameraMove);

void Kestrava_CameraMove::Start() {
  Input& in = world().System<Input>();
  // The cursor setting is applied here alone, so changing showCursor later has no effect by
  // itself.
  in.SetCursorLocked(!showCursor);
  in.SetCursorVisible(showCursor);
}

void Kestrava_CameraMove::Update() {
  const Input* in = world().FindSystem<Input>();
  if (!in) return;
  // The key is read before the isActive test; after it, F could switch the camera off but not on
  // again.
  if (in->GetKeyDown(KeyCode::F)) isActive = !isActive;
  if (!isActive) return;
  const float dt = time().deltaTime;
  // With a sensitivity of 90, an axis value of 1 over a 0.02 s frame turns the camera by 1.8
  // degrees.
  rotationX += in->GetAxis("Mouse X") * cameraSensitivity * dt;
  rotationY += in->GetAxis("Mouse Y") * cameraSensitivity * dt;
  rotationY = Clamp(rotationY, -90, 90);
  // Yaw stands on the left of the product, so it turns about the parent's up axis, and pitch does
  // not tilt the horizon.
  transform().SetLocalRotation(AngleAxis(rotationX, kUp) * AngleAxis(rotationY, -kRight));

  float factor = 1;
  if (in->GetKey(KeyCode::LeftShift) || in->GetKey(KeyCode::RightShift))
    factor = fastMoveFactor;
  else if (in->GetKey(KeyCode::LeftControl) || in->GetKey(KeyCode::RightControl))
    factor = slowMoveFactor;
  Transform& t = transform();
  // The Shift and Ctrl factor scales only this speed; climbing and sinking use climbSpeed as it
  // is.
  const float speed = normalMoveSpeed * factor;
  t.SetPosition(t.position() + t.forward() * (speed * in->GetAxis("Vertical") * dt));
  t.SetPosition(t.position() + t.right() * (speed * in->GetAxis("Horizontal") * dt));
  if (in->GetKey(KeyCode::Q)) t.SetPosition(t.position() + t.up() * (climbSpeed * dt));
  if (in->GetKey(KeyCode::E)) t.SetPosition(t.position() - t.up() * (climbSpeed * dt));
}

}  // namespace kc
