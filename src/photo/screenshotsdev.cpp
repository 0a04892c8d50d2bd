#include "photo/screenshotsdev.h"

#include <algorithm>

#include "photo/PictureFiles.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"

namespace kc {

void screenshotsdev::Describe(Schema<screenshotsdev>& s) {
  s.Field("path", &screenshotsdev::path);
  s.Field("size", &screenshotsdev::size);
}
KC_COMPONENT(screenshotsdev);

void screenshotsdev::Update() {
  Input* in = world().FindSystem<Input>();
  if (!in || !in->GetKeyDown(KeyCode::K)) return;
  const std::string file = path + "screenshot " + picture::UuidV4(ids_(), ids_()) + ".png";
  std::string error = "no window: running headless";
  Window* window = world().FindSystem<Window>();
  if (!window || !window->RequestScreenshot(file, std::clamp(size, 1, 5), &error))
    world().log().Error("screenshotsdev: " + file + " not saved: " + error);
}

}  // namespace kc
