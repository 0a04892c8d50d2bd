// Where the device keeps pictures for its gallery, and announcing a new one. A phone's
// gallery is its shared storage's camera folder, indexed by the media scanner; a desktop
// has neither, so the storage root is the game's data folder (--data-dir) and the
// announcement is a log line naming the file.
#pragma once

#include <string>
#include <string_view>

namespace kc {

class World;

// The root of the device's shared storage: the World's data folder, without a trailing
// slash. Empty when the World keeps no data folder (tests, tools).
std::string StorageRoot(const World& world);
// The camera folder under the storage root: "<root>/DCIM/Camera". Empty without a root.
std::string CameraFolder(const World& world);

// Hands a picture just written to the media scanner. On a desktop it logs the path it
// would announce. False, with a log line saying why, when there is no such file.
bool AnnouncePicture(World& world, std::string_view path);

}  // namespace kc
