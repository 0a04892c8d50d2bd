#include "photo/screenshotsdev.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "photo/PictureFiles.h"
#include "platform/core/World.h"
#include "platform/device/Gallery.h"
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
  // A relative path is under the data folder (where a desktop player finds the game's
  // files), not wherever the program happened to be started from.
  std::string prefix = path;
  const std::string root = StorageRoot(world());
  if (!root.empty() && !std::filesystem::path(prefix).is_absolute()) prefix = root + "/" + prefix;
  const std::string file = prefix + "screenshot " + picture::UuidV4(ids_(), ids_()) + ".png";
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::string error = "no window: running headless";
  Window* window = world().FindSystem<Window>();
  if (!window || !window->RequestScreenshot(file, std::clamp(size, 1, 5), &error))
    world().log().Error("screenshotsdev: " + file + " not saved: " + error);
}

}  // namespace kc
