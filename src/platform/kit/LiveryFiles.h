// Custom livery pictures: one PNG per car and slot, written by the garage kit's decal
// painter and read back by the paint shop. They live in the "Livery" folder inside the
// save folder, named "Livery_" + car index + slot + ".png" (car 3, slot 2: "Livery_32.png";
// slots are one digit, so names never collide).
#pragma once

#include <memory>
#include <string>

namespace kc {

class World;
class Texture;

inline constexpr int kCustomLiverySlots = 6;  // slots 0..5

// The folder, ending in '/'; empty when the World has no save folder.
std::string LiveryFolder(World& world);
// The file of that car and slot; empty when there is no save folder or car/slot is out of
// range.
std::string LiveryPath(World& world, int car, int slot);
// Writes the picture as that car's custom livery (creating the folder when needed). A
// failure writes one log line and returns false; an older file is then left as it was.
bool SaveCustomLivery(World& world, int car, int slot, const Texture& picture);
// Reads that car's custom livery. Null, with one log line, when the folder or file is
// missing or the file is not a PNG picture. A file is decoded once and the picture shared
// while anything shows it (until the file changes); a file above the picture cap is scaled
// down, with a log line.
std::shared_ptr<Texture> LoadCustomLivery(World& world, int car, int slot);

}  // namespace kc
