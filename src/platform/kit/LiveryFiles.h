// Custom livery pictures: one PNG per car and slot, written by the garage kit's decal
// painter and read back by the paint shop. They live in the "Livery" folder inside the
// save folder, named "Livery_" + car index + slot + ".png" (car 3, slot 2: "Livery_32.png";
// slots are one digit, so names never collide).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kc {

class World;
class Texture;

inline constexpr int kCustomLiverySlots = 6;  // slots 0..5
// The decal painter writes 8-bit RGBA pictures of this size, the size the paint shop makes
// its custom livery picture at before it reads a file.
inline constexpr int kCustomLiverySize = 1024;

// The folder, ending in '/'; empty when the World has no save folder.
std::string LiveryFolder(World& world);
// The file of that car and slot; empty when there is no save folder or car/slot is out of
// range.
std::string LiveryPath(World& world, int car, int slot);
// Writes the picture as that car's custom livery (creating the folder when needed). A
// failure writes one log line and returns false; an older file is then left as it was.
bool SaveCustomLivery(World& world, int car, int slot, const Texture& picture);
// The same in two halves, so the encoding can run off the main thread: the PNG bytes of a
// picture (any thread; empty on failure), then writing them as that car's livery.
std::vector<uint8_t> EncodeCustomLivery(const Texture& picture);
bool WriteCustomLivery(World& world, int car, int slot, const std::vector<uint8_t>& png);
// Reads that car's custom livery. Null, with one log line, when the folder or file is
// missing or the file is not a PNG picture. A file is decoded once and the picture shared
// while anything shows it (until the file changes); a file above the picture cap is scaled
// down, with a log line.
std::shared_ptr<Texture> LoadCustomLivery(World& world, int car, int slot);

}  // namespace kc
