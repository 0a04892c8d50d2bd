// A picture: 8-bit RGB or RGBA pixels in rows from the top, PNG decode and encode, and the
// version that tells the GPU copy to refresh. Pictures made at run time (captures, loaded
// livery files) describe themselves as "runtime WxH".
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Types.h"
#include "platform/render/GpuLink.h"

namespace kc {

class World;

// Loaded pictures are at most this many pixels a side: a larger file is scaled down while
// it is read (a box filter by a whole factor), so an 8192 x 8192 livery costs 64 MB, not
// 800. It is also the largest texture the renderer counts on every device having.
inline constexpr int kMaxPictureSide = 4096;
// Files claiming more pixels a side than this are refused without reading their pixels.
inline constexpr int kMaxPictureFileSide = 16384;

class Texture : public Asset {
 public:
  enum class Format { RGB8, RGBA8 };
  enum class Filter { Point, Bilinear, Trilinear };
  enum class Wrap { Repeat, Clamp };

  // A picture of that size filled with fill (transparent black by default).
  Texture(int width, int height, Format format = Format::RGBA8, Color fill = Color::Clear());
  static std::shared_ptr<Texture> Solid(Color c, int size = 4);
  // The visible stand-in for a missing or broken picture: magenta and black squares.
  static std::shared_ptr<Texture> Placeholder();

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  int channels() const { return format_ == Format::RGB8 ? 3 : 4; }
  const std::vector<uint8_t>& data() const { return pixels_; }
  // Direct access; call Apply() after writing so the GPU copy refreshes.
  std::vector<uint8_t>& mutableData() { return pixels_; }

  // (0, 0) is the top-left pixel. Out-of-range reads give transparent black, writes are
  // ignored.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  void Fill(const Color& c);
  // Replaces size, format and pixels.
  void Reset(int width, int height, Format format, std::vector<uint8_t> pixels);
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }
  // Whether some pixel is not fully opaque (false for RGB); worked out once per version.
  bool hasTransparency() const;

  // Decodes a PNG into this picture (its size and format become the file's; grey and
  // palette files become RGB or RGBA, 16-bit channels 8-bit ones of the same brightness).
  // A file above kMaxPictureSide pixels a side is scaled down and `note` says so. On bad
  // data: false, the picture unchanged, and error says why.
  bool LoadImage(std::span<const uint8_t> png, std::string* error = nullptr, std::string* note = nullptr);
  // PNG bytes of the picture (8-bit, RGB or RGBA as it is). Empty on failure.
  std::vector<uint8_t> EncodeToPNG() const;
  bool SavePNG(const std::string& file, std::string* error = nullptr) const;

  Filter filter = Filter::Trilinear;
  Wrap wrap = Wrap::Repeat;

  std::string Describe() const override;

  // The GPU upload of this picture (see GpuResources).
  mutable GpuLink gpu;

 private:
  int width_ = 0;
  int height_ = 0;
  Format format_ = Format::RGBA8;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  mutable uint64_t transparencyVersion_ = 0;
  mutable bool transparent_ = false;
};

// Reads a whole file; false when it cannot be read.
bool ReadFileBytes(const std::string& file, std::vector<uint8_t>& out);

// Asset loading of .png files; throws with a clear message on a bad file.
std::shared_ptr<Asset> LoadTextureAsset(World& world, const std::string& path, const std::string& fullPath);
std::shared_ptr<Asset> TexturePlaceholderAsset(World& world);

}  // namespace kc
