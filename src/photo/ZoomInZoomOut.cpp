/*
 * Turns each frame's touches, mouse drag and wheel into a camera move over the map or a change of
 * its field of view. Update reads the input and hands pixel distances to Pan and degrees to Zoom,
 * and these two clamp what they write to the limits in the fields. Start must have found the
 * camera before Zoom has an effect, while Pan moves this object's own transform.
 */
#include "photo/ZoomInZoomOut.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/MathUtil.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace kc {

namespace {
// With zoomSpeed 0.1, one notch of +1 gives 1 * 0.1 * -10 = -1 degree, a narrower view.
constexpr float kWheelGain = -10;  // degrees per notch, times zoomSpeed: turning away zooms in
constexpr float kWheelDeadZone = 0.01f;
}  // namespace

void ZoomInZoomOut::Describe(Schema<ZoomInZoomOut>& s) {
  s.Field("panSpeed", &ZoomInZoomOut::panSpeed).Unit("world units per pixel");
  s.Field("zoomSpeed", &ZoomInZoomOut::zoomSpeed).Unit("degrees per pixel");
  s.Field("minFOV", &ZoomInZoomOut::minFOV).Unit("degrees");
  s.Field("maxFOV", &ZoomInZoomOut::maxFOV).Unit("degrees");
  s.Field("Left", &ZoomInZoomOut::Left);
  s.Field("Right", &ZoomInZoomOut::Right);
  s.Field("Bottom", &ZoomInZoomOut::Bottom);
  s.Field("Top", &ZoomInZoomOut::Top);
  s.Field("mainCamera", &ZoomInZoomOut::mainCamera);
}
KC_COMPONENT(ZoomInZoomOut);

void ZoomInZoomOut::OnEnable() { world().System<Input>().SetMultiTouchEnabled(true); }

void ZoomInZoomOut::OnDisable() {
  if (Input* in = world().FindSystem<Input>()) in->SetMultiTouchEnabled(false);
}

void ZoomInZoomOut::Start() { mainCamera = GetComponent<kc::Camera>(); }

void ZoomInZoomOut::Update() {
  const Input* in = world().FindSystem<Input>();
  if (!in) return;
  const int touches = in->touchCount();
  // Touch pan.
  if (touches == 1 && in->GetTouch(0).phase == TouchPhase::Moved) Pan(in->GetTouch(0).deltaPosition);
  // Mouse pan; a mouse that already stands in for the fingers has panned above.
  const bool mouseIsFinger = touches > 0 && in->GetTouch(0).emulated;
  // Without the mouseIsFinger test, one drag would arrive both as touch 0 and as mouse movement
  // and pan twice.
  if (in->mousePresent() && in->GetMouseButton(0) && !mouseIsFinger) Pan(in->mouseDelta());
  // Pinch zoom.
  if (touches >= 2) {
    const Touch& a = in->GetTouch(0);
    const Touch& b = in->GetTouch(1);
    if (a.phase == TouchPhase::Moved || b.phase == TouchPhase::Moved) {
      // Each finger's last position is its present one less its delta. Fingers going from 100 to
      // 140 pixels apart give (100 - 140) * 0.1 = -4 degrees, so spreading them zooms in.
      const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
      const float now = glm::length(a.position - b.position);
      Zoom((before - now) * zoomSpeed);
    }
  }
  // Mouse-wheel zoom.
  const float wheel = in->mouseScrollDelta().y;
  if (in->mousePresent() && std::fabs(wheel) > kWheelDeadZone) Zoom(wheel * zoomSpeed * kWheelGain);
}

void ZoomInZoomOut::Pan(Vec2 d) {
  Vec3 p = transform().position();
  // The camera moves against the drag, so the map follows the finger: 20 pixels to the right at
  // 0.1 lower x by 2.
  p.x = Clamp(p.x - d.x * panSpeed, Left, Right);
  p.z = Clamp(p.z - d.y * panSpeed, Bottom, Top);
  transform().SetPosition(p);
}

void ZoomInZoomOut::Zoom(float degrees) {
  if (kc::Camera* cam = mainCamera.get()) cam->fieldOfView = Clamp(cam->fieldOfView + degrees, minFOV, maxFOV);
}

}  // namespace kc
