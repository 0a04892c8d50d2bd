/*
 * Works out the picture folder from the World's data folder and reports a new picture by logging
 * its path. CameraFolder builds on StorageRoot, while AnnouncePicture takes its path as given.
 */
#include "platform/device/Gallery.h"

#include <filesystem>
#include <system_error>

#include "platform/core/World.h"

namespace kc {

std::string StorageRoot(const World& world) {
  std::string root = world.options().dataDir;
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

std::string CameraFolder(const World& world) {
  const std::string root = StorageRoot(world);
  // A root of "/" is dropped before joining, giving "/DCIM/Camera" and not "//DCIM/Camera".
  return root.empty() ? root : (root == "/" ? "" : root) + "/DCIM/Camera";
}

bool AnnouncePicture(World& world, std::string_view path) {
  const std::string shown(path);
  std::error_code ec;
  // With the error_code a failed lookup counts as no file instead of throwing.
  if (path.empty() || !std::filesystem::is_regular_file(shown, ec)) {
    world.log().Error("media scanner: not announcing \"" + shown + "\": there is no such file");
    return false;
  }
  // This desktop has no media index; the line stands for the announcement.
  world.log().Info("media scanner: " + shown);
  return true;
}

}  // namespace kc
