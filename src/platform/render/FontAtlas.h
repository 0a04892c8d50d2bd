// Glyphs of a TrueType font baked into one picture (white, coverage in alpha) with the
// metrics to lay out text. The interface module and 3D text share it. When the font file
// is missing, a built-in line font (stb_easy_font) stands in so text stays readable.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Types.h"

namespace kc {

class Log;
class Texture;

class FontAtlas {
 public:
  struct Glyph {
    float x0, y0, x1, y1;  // box in pixels from the pen on the baseline, y down
    float u0, v0, u1, v1;  // in the atlas picture (v = 0 is its top row)
    float advance;         // pixels
  };
  struct Quad {
    Vec2 p0, p1;    // top-left and bottom-right, y down
    Vec2 uv0, uv1;
  };

  // Bakes a font file's Latin glyphs at pixelHeight. Null (and error) when it cannot.
  static std::unique_ptr<FontAtlas> FromTrueType(std::span<const uint8_t> ttf, float pixelHeight,
                                                 std::string* error = nullptr);
  static std::unique_ptr<FontAtlas> FromFile(const std::string& path, float pixelHeight,
                                             std::string* error = nullptr);
  // The built-in line font (ASCII only).
  static std::unique_ptr<FontAtlas> BuiltIn();
  // DejaVu Sans from the system's font folder (fonts-dejavu-core), or the built-in font
  // with one warning in the log naming what to install.
  static std::unique_ptr<FontAtlas> LoadDefault(Log* log, float pixelHeight = 48);
  // The first DejaVu Sans file found, or empty.
  static std::string DefaultFontPath();

  bool isBuiltIn() const { return builtIn_; }
  float pixelHeight() const { return pixelHeight_; }
  float ascent() const { return ascent_; }    // pixels above the baseline at pixelHeight
  float descent() const { return descent_; }  // pixels below it (positive)
  float lineHeight() const { return lineHeight_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // The glyph of a code point; '?' for ones the atlas lacks, null for none at all.
  const Glyph* Find(uint32_t codepoint) const;

  // Lays out one line of UTF-8 text at size pixels, the pen starting at (pen.x, baseline
  // pen.y). Appends glyph quads to out (when given) and returns the line's width.
  float Layout(std::string_view utf8, float size, Vec2 pen, std::vector<Quad>* out) const;
  float Measure(std::string_view utf8, float size) const { return Layout(utf8, size, {0, 0}, nullptr); }
  // Decodes the code point at i and moves i past it (bad bytes give U+FFFD).
  static uint32_t NextCodepoint(std::string_view s, size_t& i);

 private:
  FontAtlas() = default;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::shared_ptr<Texture> texture_;
  float pixelHeight_ = 0;
  float ascent_ = 0;
  float descent_ = 0;
  float lineHeight_ = 0;
  bool builtIn_ = false;
};

}  // namespace kc
