#include "shell/BilboardRender.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace kc {

void BilboardRender::Describe(Schema<BilboardRender>& s) { (void)s; }
KC_COMPONENT(BilboardRender);

// After every Update, so that a camera moved this frame is faced where it now looks.
void BilboardRender::LateUpdate() {
  if (Camera* cam = Camera::Main(world())) transform().SetRotation(cam->transform().rotation());
}

}  // namespace kc
