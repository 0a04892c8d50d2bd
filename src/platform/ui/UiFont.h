// A TrueType font baked once into an RGBA atlas (white, coverage in alpha) with its glyph
// metrics, and the layout of texts in a box. Code points the font lacks, and every glyph
// when the font file is missing, are drawn as hollow boxes so missing text stays visible.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/UiRect.h"

namespace kc {

class UiFont {
 public:
  static constexpr float kBakePixels = 32;  // em size of the atlas glyphs
  static constexpr int kAtlasSize = 1024;

  struct Glyph {
    // The glyph's quad relative to the pen on the baseline, in bake pixels, y up.
    float x0 = 0, x1 = 0, yBottom = 0, yTop = 0;
    float advance = 0;
    UiRect uv;  // min: top-left texture coordinate, max: bottom-right
    bool box = false;
  };
  struct PlacedGlyph {
    UiRect quad;  // in the layout's units
    UiRect uv;
    uint32_t codepoint = 0;
  };

  UiFont();  // box glyphs only
  // Reads and bakes a font file. False, with a reason, when it cannot (the boxes stay).
  bool Load(const std::string& path, std::string* error);
  bool hasFont() const { return hasFont_; }
  const std::string& path() const { return path_; }

  int atlasWidth() const { return kAtlasSize; }
  int atlasHeight() const { return kAtlasSize; }
  const std::vector<uint8_t>& atlas() const { return atlas_; }  // RGBA rows, top-down
  UiRect whiteUv() const { return whiteUv_; }

  const Glyph& GlyphFor(uint32_t codepoint) const;
  // Bake pixels: above the baseline, below it (negative), gap between lines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  // Height of one line of text of that em size.
  float LineHeight(float size, float lineSpacing = 1) const;
  float MeasureWidth(std::string_view utf8, float size) const;

  // Glyphs of a text of em size `size` in `box` (y up). hAlign/vAlign: 0 left/top, 0.5
  // centre, 1 right/bottom. wrap breaks lines at spaces (or inside a word longer than the
  // box); truncate drops lines below the box (the first line always stays).
  std::vector<PlacedGlyph> Layout(std::string_view utf8, float size, const UiRect& box, float hAlign,
                                  float vAlign, bool wrap, bool truncate, float lineSpacing = 1) const;

 private:
  void BuildAtlasBase();
  void PutBoxGlyph();

  bool hasFont_ = false;
  std::string path_;
  std::vector<uint8_t> atlas_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  Glyph box_;
  UiRect whiteUv_;
  float ascent_ = 0.8f * kBakePixels;
  float descent_ = -0.2f * kBakePixels;
  float lineGap_ = 0.1f * kBakePixels;
};

}  // namespace kc
