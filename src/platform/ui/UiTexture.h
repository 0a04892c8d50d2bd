// A picture for interface images: RGBA pixels, rows top-down. Stands in for the render
// module's texture until the two meet, with the same reading interface (size, channels,
// bytes and a change counter that tells the GPU copy to refresh).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Types.h"

namespace kc {

class World;

class UiTexture : public Asset {
 public:
  UiTexture() = default;
  UiTexture(int width, int height, std::vector<uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  int channels() const { return 4; }
  const std::vector<uint8_t>& data() const { return pixels_; }
  // Replaces the picture; a size that does not match the bytes makes it empty.
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);
  // Bumped by every SetPixels.
  uint64_t version() const { return version_; }

  std::string Describe() const override;

  static std::shared_ptr<UiTexture> Solid(Color c, int width = 1, int height = 1);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

// The asset loader's halves: a PNG (or other stb_image format) file; a magenta placeholder.
std::shared_ptr<UiTexture> LoadUiTextureFile(World& world, const std::string& path,
                                             const std::string& fullPath);
std::shared_ptr<UiTexture> MakeUiTexturePlaceholder(World& world);

}  // namespace kc
