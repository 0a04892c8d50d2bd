#include "platform/render/Texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace kc {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height, Format format, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format) {
  pixels_.resize(static_cast<size_t>(width_) * height_ * channels());
  Fill(fill);
}

std::shared_ptr<Texture> Texture::Solid(Color c, int size) {
  return std::make_shared<Texture>(size, size, Format::RGBA8, c);
}

std::shared_ptr<Texture> Texture::Placeholder() {
  auto t = std::make_shared<Texture>(8, 8, Format::RGBA8, Color::Magenta());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (((x / 4) + (y / 4)) % 2) t->SetPixel(x, y, Color::Black());
  t->filter = Filter::Point;
  t->MarkPlaceholder();
  return t;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * channels()];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, format_ == Format::RGBA8 ? p[3] / 255.0f : 1.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * channels()];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  if (format_ == Format::RGBA8) p[3] = ToByte(c.a);
  ++version_;
}

void Texture::Fill(const Color& c) {
  const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  const int ch = channels();
  for (size_t i = 0; i < pixels_.size(); i += ch) std::memcpy(&pixels_[i], px, ch);
  ++version_;
}

void Texture::Reset(int width, int height, Format format, std::vector<uint8_t> pixels) {
  width_ = width;
  height_ = height;
  format_ = format;
  pixels_ = std::move(pixels);
  pixels_.resize(static_cast<size_t>(width_) * height_ * channels());
  ++version_;
}

bool Texture::LoadImage(std::span<const uint8_t> png, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png.empty() || !png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    if (error) *error = png.empty() ? "empty file" : std::string("not a PNG picture (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192) {
    if (error)
      *error = "unsupported picture size " + std::to_string(image.width) + "x" + std::to_string(image.height);
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    if (error) *error = std::string("broken PNG data (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  Reset(static_cast<int>(image.width), static_cast<int>(image.height), alpha ? Format::RGBA8 : Format::RGB8,
        std::move(pixels));
  return true;
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
  if (width_ <= 0 || height_ <= 0) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = format_ == Format::RGBA8 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

bool Texture::SavePNG(const std::string& file, std::string* error) const {
  std::vector<uint8_t> bytes = EncodeToPNG();
  if (bytes.empty()) {
    if (error) *error = "could not encode the picture";
    return false;
  }
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) {
    if (error) *error = "cannot write " + file;
    return false;
  }
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    if (error) *error = "write failed: " + file;
    return false;
  }
  return true;
}

bool Texture::hasTransparency() const {
  if (transparencyVersion_ != version_) {
    transparent_ = false;
    if (format_ == Format::RGBA8)
      for (size_t i = 3; i < pixels_.size(); i += 4)
        if (pixels_[i] != 255) {
          transparent_ = true;
          break;
        }
    transparencyVersion_ = version_;
  }
  return transparent_;
}

std::string Texture::Describe() const {
  if (!path().empty()) return "@" + path();
  return "runtime " + std::to_string(width_) + "x" + std::to_string(height_);
}

bool ReadFileBytes(const std::string& file, std::vector<uint8_t>& out) {
  std::ifstream f(file, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

std::shared_ptr<Asset> LoadTextureAsset(World&, const std::string& path, const std::string& fullPath) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(fullPath, bytes)) throw std::runtime_error("texture " + path + ": cannot read the file");
  auto t = std::make_shared<Texture>(0, 0);
  std::string error;
  if (!t->LoadImage(bytes, &error)) throw std::runtime_error("texture " + path + ": " + error);
  return t;
}

std::shared_ptr<Asset> TexturePlaceholderAsset(World&) { return Texture::Placeholder(); }

}  // namespace kc
