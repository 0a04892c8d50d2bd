// The one font baker: a TrueType font's glyphs baked once into a picture (white, coverage
// in alpha) with the metrics to lay out text, on one line from a pen or in a box with
// alignment, wrapping and truncation. The interface and 3D text both use it. Code points
// the font lacks are drawn as a hollow box, so missing text stays visible; when the font
// file is missing, a built-in line font (stb_easy_font) stands in so text stays readable.
//
// Sizes given to the layout functions are em sizes (the font size of the interface): at
// emPixels() a glyph is drawn as baked.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Types.h"
#include "platform/render/Rect2D.h"

namespace kc {

class Log;
class Texture;

class FontAtlas {
 public:
  // What a bake size measures: the height from the font's ascender to its descender, or
  // its em square.
  enum class SizeMeasure { Height, Em };
  struct Glyph {
    float x0, y0, x1, y1;  // box in bake pixels from the pen on the baseline, y down
    float u0, v0, u1, v1;  // in the atlas picture (v = 0 is its top row)
    float advance;         // bake pixels
  };
  struct Quad {
    Vec2 p0, p1;  // top-left and bottom-right, y down
    Vec2 uv0, uv1;
  };
  struct PlacedGlyph {
    Rect2D quad;  // in the layout's units, y up
    Rect2D uv;    // min: top-left texture coordinate, max: bottom-right
    uint32_t codepoint = 0;
  };

  // Bakes a font file's Latin glyphs (with Latin Extended-A, punctuation and the euro
  // sign). Null (and error) when the data is not a usable font.
  static std::unique_ptr<FontAtlas> FromTrueType(std::span<const uint8_t> ttf, float size,
                                                 std::string* error = nullptr,
                                                 SizeMeasure measure = SizeMeasure::Height);
  static std::unique_ptr<FontAtlas> FromFile(const std::string& path, float size,
                                             std::string* error = nullptr,
                                             SizeMeasure measure = SizeMeasure::Height);
  // The built-in line font (ASCII only).
  static std::unique_ptr<FontAtlas> BuiltIn();
  // DejaVu Sans from the system's font folder (fonts-dejavu-core), or the built-in font
  // with one warning in the log naming what to install.
  static std::unique_ptr<FontAtlas> LoadDefault(Log* log, float pixelHeight = 48);
  // The first DejaVu Sans file found, or empty.
  static std::string DefaultFontPath();

  bool isBuiltIn() const { return builtIn_; }
  // Bake pixels from the ascender to the descender, and of the em square.
  float pixelHeight() const { return pixelHeight_; }
  float emPixels() const { return emPixels_; }
  float ascent() const { return ascent_; }    // bake pixels above the baseline
  float descent() const { return descent_; }  // below it (positive)
  float lineHeight() const { return lineHeight_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  // The glyph of a code point; the box glyph for one the atlas lacks.
  const Glyph* Find(uint32_t codepoint) const;
  // Whether the atlas has a glyph of its own for the code point.
  bool Has(uint32_t codepoint) const { return glyphs_.count(codepoint) != 0; }

  // One line of UTF-8 text at em size `size`, the pen starting at (pen.x, baseline pen.y),
  // y down. Appends glyph quads to out (when given) and returns the line's width.
  float Layout(std::string_view utf8, float size, Vec2 pen, std::vector<Quad>* out) const;
  float Measure(std::string_view utf8, float size) const { return Layout(utf8, size, {0, 0}, nullptr); }
  // Height of one line of text of that em size.
  float LineHeight(float size, float lineSpacing = 1) const;
  // Glyphs of a text of em size `size` in `box` (y up). hAlign/vAlign: 0 left/top, 0.5
  // centre, 1 right/bottom. wrap breaks lines at spaces (or inside a word longer than the
  // box); truncate drops lines below the box (the first line always stays).
  std::vector<PlacedGlyph> LayoutInBox(std::string_view utf8, float size, const Rect2D& box, float hAlign,
                                       float vAlign, bool wrap, bool truncate, float lineSpacing = 1) const;

 private:
  FontAtlas() = default;
  void SetBox(float x0, float y0, float x1, float y1, float atlasW, float atlasH);

  std::unordered_map<uint32_t, Glyph> glyphs_;
  Glyph box_{};
  std::shared_ptr<Texture> texture_;
  float pixelHeight_ = 0;
  float emPixels_ = 0;
  float ascent_ = 0;
  float descent_ = 0;
  float lineHeight_ = 0;
  float lineGap_ = 0;
  bool builtIn_ = false;
};

}  // namespace kc
