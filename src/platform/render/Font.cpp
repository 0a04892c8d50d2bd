/*
 * Resolves a font path to a TrueType file and has FontAtlas turn it into glyphs. A .font file is
 * first read as JSON and its system font searched for, while other paths are loaded directly.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/core/JsonCodec.h"
#include "platform/core/World.h"
#include "platform/render/FontAtlas.h"

namespace kc {

Font::Font(std::unique_ptr<FontAtlas> atlas) : atlas_(std::move(atlas)) {}
// Defined here, where FontAtlas is a complete type, as unique_ptr needs to delete it.
Font::~Font() = default;

std::string Font::FindSystemFont(const std::string& fileName) {
  namespace fs = std::filesystem;
  // Names are compared with the bare file name, so one that includes a folder never matches.
  if (fileName.empty() || fileName.find("..") != std::string::npos) return {};
  const char* roots[] = {"/usr/share/fonts", "/usr/local/share/fonts"};
  std::error_code ec;
  for (const char* root : roots) {
    if (!fs::is_directory(root, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) break;
      if (it->is_regular_file(ec) && it->path().filename() == fileName) return it->path().string();
    }
  }
  return {};
}

std::shared_ptr<Asset> LoadFontAsset(World& world, const std::string& path, const std::string& fullPath) {
  std::string file = fullPath;
  float size = 48;
  if (path.size() > 5 && path.compare(path.size() - 5, 5, ".font") == 0) {
    Json doc = world.assets().ReadJson(path);
    if (!doc.is_object() || !doc.contains("system") || !doc["system"].is_string())
      throw std::runtime_error("a .font file is {\"system\": \"FontFile.ttf\", \"size\": 48}");
    // A size that is missing or not a number leaves 48.
    if (doc.contains("size") && doc["size"].is_number()) size = doc["size"].get<float>();
    std::string name = doc["system"].get<std::string>();
    file = Font::FindSystemFont(name);
    if (file.empty()) {
      world.log().Warning("font " + path + ": system font " + name +
                          " not found (install fonts-dejavu-core); using the built-in line font");
      // A system font that is not installed still yields a usable asset, whereas a malformed .font
      // file or a failed atlas throws.
      return std::make_shared<Font>(FontAtlas::BuiltIn());
    }
  }
  std::string error;
  // Sizes are limited to 8 to 128, so 200 is loaded as 128.
  auto atlas = FontAtlas::FromFile(file, std::clamp(size, 8.0f, 128.0f), &error);
  if (!atlas) throw std::runtime_error(error);
  return std::make_shared<Font>(std::move(atlas));
}

std::shared_ptr<Asset> FontPlaceholderAsset(World&) { return std::make_shared<Font>(FontAtlas::BuiltIn()); }

}  // namespace kc
