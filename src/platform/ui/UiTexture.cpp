/*
 * Keeps a picture as 8-bit RGBA pixels in memory, filled from a decoded file, a solid colour or
 * the caller's bytes. All of these end in SetPixels, which checks the size and raises the version
 * so that holders of a copy can tell it is stale.
 */
#include "platform/ui/UiTexture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <stdexcept>

namespace kc {

UiTexture::UiTexture(int width, int height, std::vector<uint8_t> rgba) {
  SetPixels(width, height, std::move(rgba));
}

void UiTexture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  // A 2 by 3 picture needs exactly 24 bytes; any mismatch leaves an empty 0 by 0 picture instead
  // of failing.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    width = height = 0;
    rgba.clear();
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  ++version_;
}

std::string UiTexture::Describe() const {
  if (path().empty()) return "runtime " + std::to_string(width_) + "x" + std::to_string(height_);
  return Asset::Describe();
}

std::shared_ptr<UiTexture> UiTexture::Solid(Color c, int width, int height) {
  // Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5, stored as 128.
  auto channel = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = channel(c.r);
    px[i + 1] = channel(c.g);
    px[i + 2] = channel(c.b);
    px[i + 3] = channel(c.a);
  }
  return std::make_shared<UiTexture>(width, height, std::move(px));
}

std::shared_ptr<UiTexture> LoadUiTextureFile(World&, const std::string& path, const std::string& fullPath) {
  int w = 0, h = 0, n = 0;
  // Asks for four channels whatever the file holds; n receives the file's own count and is not
  // used.
  stbi_uc* data = stbi_load(fullPath.c_str(), &w, &h, &n, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    throw std::runtime_error("cannot read picture " + path + ": " + (why ? why : "unknown error"));
  }
  std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  auto t = std::make_shared<UiTexture>(w, h, std::move(px));
  t->SetPath(path);
  return t;
}

std::shared_ptr<UiTexture> MakeUiTexturePlaceholder(World&) {
  auto t = UiTexture::Solid(Color::Magenta(), 8, 8);
  t->MarkPlaceholder();
  return t;
}

KC_ASSET_LOADER(UiTexture, LoadUiTextureFile, MakeUiTexturePlaceholder);

}  // namespace kc
