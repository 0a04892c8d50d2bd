#include "garage/CameraZoom.h"

#include "platform/core/MathUtil.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace kc {

void CameraZoom::Describe(Schema<CameraZoom>& s) {
  s.Field("Cam", &CameraZoom::Cam);
  s.Field("FOW", &CameraZoom::FOW).Unit("degrees");
}
KC_COMPONENT(CameraZoom);

void CameraZoom::Start() { Cam = GetComponent<Camera>(); }

void CameraZoom::Update() {
  FOW = world().System<Input>().GetKey(KeyCode::Z) ? 30.0f : 45.0f;
  Camera* cam = Cam.get();
  if (!cam) return;
  // Eases towards the target with a time constant of a third of a second.
  const float t = Clamp01(time().deltaTime * 3);
  cam->fieldOfView += (FOW - cam->fieldOfView) * t;
}

}  // namespace kc
