// A font asset: a TrueType file under assets/ (.ttf), or a .font file naming a system font
// ({"system": "DejaVuSans.ttf", "size": 48}) looked up in the system's font folders. A
// font that cannot be found or read falls back to the built-in line font, with a log line.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Asset.h"

namespace kc {

class World;
class FontAtlas;

class Font : public Asset {
 public:
  explicit Font(std::unique_ptr<FontAtlas> atlas);
  ~Font() override;
  const FontAtlas& atlas() const { return *atlas_; }
  // The first file of that name in the system's font folders, or empty.
  static std::string FindSystemFont(const std::string& fileName);

 private:
  std::unique_ptr<FontAtlas> atlas_;
};

std::shared_ptr<Asset> LoadFontAsset(World& world, const std::string& path, const std::string& fullPath);
std::shared_ptr<Asset> FontPlaceholderAsset(World& world);

}  // namespace kc
