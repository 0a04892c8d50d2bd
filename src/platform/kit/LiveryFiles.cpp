/*
 * Turns a car and slot into a PNG path in the livery folder, and writes and reads the pictures
 * kept there. Saving encodes first, then writes to a temporary file and renames it into place.
 * Loading checks the folder and the file, then asks a cache held by the World, and decodes when
 * the cache has no live picture for that file. The two meet in the cache: a save drops the path's
 * entry, so the next load reads the disk again.
 */
#include "platform/kit/LiveryFiles.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/core/Console.h"
#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/render/Texture.h"

namespace kc {

namespace fs = std::filesystem;

namespace {

// The liveries decoded in this World, by file: shared while something shows them, known
// by the file's size and time so that a changed file is read again.
class LiveryCache : public WorldSystem {
 public:
  explicit LiveryCache(World&) {}
  SystemPlace place() const override { return SystemPlace::SaveFiles; }

  // The weak pointer leaves the picture's lifetime to those who show it; once the last of them
  // lets go, the entry stays but no longer yields a picture.
  struct Entry {
    uintmax_t size = 0;
    fs::file_time_type time;
    std::weak_ptr<Texture> picture;
  };
  // Null means unknown, changed on disk or no longer alive; the caller decodes the file in each
  // case.
  std::shared_ptr<Texture> Find(const std::string& path, uintmax_t size, fs::file_time_type time) {
    auto it = entries_.find(path);
    if (it == entries_.end() || it->second.size != size || it->second.time != time) return nullptr;
    return it->second.picture.lock();
  }
  void Keep(const std::string& path, uintmax_t size, fs::file_time_type time, const std::shared_ptr<Texture>& t) {
    entries_[path] = {size, time, t};
  }
  void Forget(const std::string& path) { entries_.erase(path); }

 private:
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace

std::string LiveryFolder(World& world) {
  const std::string& dir = world.options().dataDir;
  // Tested first because back() on an empty string is undefined. "/data" and "/data/" both give
  // "/data/Livery/".
  if (dir.empty()) return {};
  return dir + (dir.back() == '/' ? "" : "/") + "Livery/";
}

std::string LiveryPath(World& world, int car, int slot) {
  // The slot limit keeps the slot to one digit, so the last digit of the name is the slot: car 12,
  // slot 3 gives "Livery_123.png".
  if (car < 0 || slot < 0 || slot >= kCustomLiverySlots) return {};
  std::string folder = LiveryFolder(world);
  if (folder.empty()) return {};
  return folder + "Livery_" + std::to_string(car) + std::to_string(slot) + ".png";
}

std::vector<uint8_t> EncodeCustomLivery(const Texture& picture) { return picture.EncodeToPNG(); }

bool SaveCustomLivery(World& world, int car, int slot, const Texture& picture) {
  return WriteCustomLivery(world, car, slot, EncodeCustomLivery(picture));
}

bool WriteCustomLivery(World& world, int car, int slot, const std::vector<uint8_t>& bytes) {
  const std::string path = LiveryPath(world, car, slot);
  if (path.empty()) {
    world.log().Warning("Custom livery of car " + std::to_string(car) + " slot " + std::to_string(slot) +
                        " not saved: " + (LiveryFolder(world).empty() ? "no save folder" : "no such slot"));
    return false;
  }
  if (bytes.empty()) {
    world.log().Warning("Custom livery not saved: the picture could not be encoded (" + path + ")");
    return false;
  }
  std::error_code ec;
  fs::create_directories(LiveryFolder(world), ec);
  // The error code is tested, not the return value, which is also false when the folder already
  // exists.
  if (ec) {
    world.log().Warning("Custom livery not saved: cannot create " + LiveryFolder(world) + " (" + ec.message() + ")");
    return false;
  }
  // Written beside and renamed over, so a reader never sees half a file.
  const std::string temp = path + ".part";
  {
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a full disk shows in the stream's state before the
    // rename can replace the older file.
    f.close();
    if (!f) {
      fs::remove(temp, ec);
      world.log().Warning("Custom livery not saved: cannot write " + path);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  // Size and time alone could miss a rewrite of equal length within one tick of the file clock, so
  // the entry is dropped outright.
  world.System<LiveryCache>().Forget(path);
  if (ec) {
    fs::remove(temp, ec);
    world.log().Warning("Custom livery not saved: cannot replace " + path);
    return false;
  }
  return true;
}

std::shared_ptr<Texture> LoadCustomLivery(World& world, int car, int slot) {
  const std::string path = LiveryPath(world, car, slot);
  if (path.empty()) {
    world.log().Warning("Custom livery of car " + std::to_string(car) + " slot " + std::to_string(slot) +
                        " not loaded: " + (LiveryFolder(world).empty() ? "no save folder" : "no such slot"));
    return nullptr;
  }
  std::error_code ec;
  if (!fs::is_directory(LiveryFolder(world), ec)) {
    world.log().Info("Custom livery not loaded: no livery folder " + LiveryFolder(world));
    return nullptr;
  }
  if (!fs::is_regular_file(path, ec)) {
    world.log().Info("Custom livery not loaded: no file " + path);
    return nullptr;
  }
  LiveryCache& cache = world.System<LiveryCache>();
  // Taken before the bytes are read: if the file is replaced in between, the entry carries the old
  // stamp and the next load decodes again.
  const uintmax_t size = fs::file_size(path, ec);
  const fs::file_time_type time = fs::last_write_time(path, ec);
  if (auto shared = cache.Find(path, size, time)) return shared;
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    world.log().Warning("Custom livery not loaded: cannot read " + path);
    return nullptr;
  }
  auto picture = std::make_shared<Texture>(1, 1);
  std::string error, note;
  if (!picture->LoadImage(bytes, &error, &note)) {
    world.log().Warning("Custom livery not loaded: " + path + ": " + error);
    return nullptr;
  }
  if (!note.empty()) world.log().Warning("Custom livery " + path + ": " + note);
  // Reached after a successful decode only, so a bad file is tried again on the next call. Later
  // callers get this same Texture object, not a copy.
  cache.Keep(path, size, time, picture);
  return picture;
}

namespace {

// `livery path CAR SLOT` names the file; `livery save CAR SLOT [r,g,b,a]` writes a test
// picture (that colour with a white band) as the decal painter would.
std::optional<Json> LiveryCommand(Console& c, const ConsoleArgs& a) {
  World& w = c.world();
  const int car = a.Int(2), slot = a.Int(3);
  if (a[1] == "path") {
    // Gives the name whether or not the file exists.
    std::string p = LiveryPath(w, car, slot);
    if (p.empty()) throw ConsoleError("no livery file for that car and slot");
    return Json{{"value", p}};
  }
  if (a[1] == "save") {
    const Color color = a.size() > 4 ? a.ColorFrom(4) : Color(0.1f, 0.3f, 0.9f, 1);
    Texture t(256, 256, Texture::Format::RGBA8, color);
    // Rows 112 to 143: a band 32 high with 112 rows of the colour on either side.
    for (int y = 112; y < 144; ++y)
      for (int x = 0; x < 256; ++x) t.SetPixel(x, y, Color::White());
    if (!SaveCustomLivery(w, car, slot, t)) throw ConsoleError("could not save the livery (see the log)");
    return Json{{"value", LiveryPath(w, car, slot)}};
  }
  a.Usage();
}

}  // namespace

KC_CONSOLE_COMMAND(livery, "livery", "livery path CAR SLOT | livery save CAR SLOT [r,g,b,a]", LiveryCommand);

}  // namespace kc
