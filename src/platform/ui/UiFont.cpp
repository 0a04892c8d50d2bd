/*
 * Turns a font file into an atlas and places text as textured quads taken from it. The constructor
 * prepares an atlas with only the box glyph and a white block; Load replaces atlas, metrics and
 * glyph table once the new font has been parsed and packed. Measuring and layout read those tables
 * through GlyphFor and scale bake pixels by size / kBakePixels, so one atlas serves different text
 * sizes.
 */
#include "platform/ui/UiFont.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/ui/Utf8.h"

namespace kc {
namespace {

constexpr int kReservedRows = 64;  // the bottom strip: box glyph and white block
constexpr int kBoxX = 4, kBoxW = 18, kBoxH = 24;
constexpr int kWhiteX = 40, kWhiteW = 8;

struct Range {
  int first;
  int count;
};
// Basic Latin, Latin-1, Latin Extended-A (Slovak and other accents), punctuation, euro.
constexpr Range kRanges[] = {{32, 95}, {160, 224}, {0x2010, 0x18}, {0x20AC, 1}};

}  // namespace

UiFont::UiFont() { BuildAtlasBase(); }

void UiFont::BuildAtlasBase() {
  atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 0);
  // Colour is white even where alpha is 0, so linear filtering at a glyph's edge blends only
  // coverage and brings in no dark fringe.
  for (size_t i = 0; i < atlas_.size(); i += 4) atlas_[i] = atlas_[i + 1] = atlas_[i + 2] = 255;
  // With 1024 rows and 64 reserved, top is row 964: the packer gets rows 0 to 959, and the 4-row
  // gap keeps filtering from mixing the box with glyphs above it.
  const int top = kAtlasSize - kReservedRows + 4;
  auto set = [this](int x, int y) {
    atlas_[(static_cast<size_t>(y) * kAtlasSize + static_cast<size_t>(x)) * 4 + 3] = 255;
  };
  for (int y = 0; y < kBoxH; ++y)
    for (int x = 0; x < kBoxW; ++x)
      if (x < 2 || x >= kBoxW - 2 || y < 2 || y >= kBoxH - 2) set(kBoxX + x, top + y);
  for (int y = 0; y < kWhiteW; ++y)
    for (int x = 0; x < kWhiteW; ++x) set(kWhiteX + x, top + y);
  const float s = static_cast<float>(kAtlasSize);
  // Both corners are the same point, the middle of the white block, here (44, 968) / 1024. A quad
  // using it samples solid white even with linear filtering, so plain shapes can share the font's
  // texture.
  whiteUv_ = {{(kWhiteX + kWhiteW / 2.0f) / s, (top + kWhiteW / 2.0f) / s},
              {(kWhiteX + kWhiteW / 2.0f) / s, (top + kWhiteW / 2.0f) / s}};
  PutBoxGlyph();
}

// Sizes the box from ascent_, so it must run again whenever ascent_ changes. With the default
// 25.6, h is 23.04, w is 17.28 and the advance is 23.68, which leaves 3.2 bake pixels free on
// either side.
void UiFont::PutBoxGlyph() {
  const float s = static_cast<float>(kAtlasSize);
  const int top = kAtlasSize - kReservedRows + 4;
  box_ = Glyph{};
  box_.box = true;
  // A box about 0.55 em wide and as tall as a capital.
  float h = std::max(ascent_ * 0.9f, 1.0f);
  float w = h * static_cast<float>(kBoxW) / static_cast<float>(kBoxH);
  box_.x0 = 0.1f * kBakePixels;
  box_.x1 = box_.x0 + w;
  box_.yBottom = 0;
  box_.yTop = h;
  box_.advance = w + 0.2f * kBakePixels;
  box_.uv = {{kBoxX / s, top / s}, {(kBoxX + kBoxW) / s, (top + kBoxH) / s}};
}

// Every failure returns before a member is touched, so the font loaded earlier, or the boxes, stay
// in use.
bool UiFont::Load(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open " + path);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.size() < 12) return fail(path + " is not a TrueType font");
  int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  stbtt_fontinfo info;
  if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset))
    return fail(path + " is not a TrueType font");

  std::vector<unsigned char> alpha(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, alpha.data(), kAtlasSize, kAtlasSize - kReservedRows, kAtlasSize, 1, nullptr))
    return fail("cannot bake " + path);
  std::vector<std::vector<stbtt_packedchar>> chars;
  std::vector<stbtt_pack_range> ranges;
  for (const Range& r : kRanges) chars.emplace_back(static_cast<size_t>(r.count));
  for (size_t i = 0; i < std::size(kRanges); ++i) {
    stbtt_pack_range pr{};
    // STBTT_POINT_SIZE maps the em square to kBakePixels, as the scale for the metrics below does;
    // a plain positive size would scale by ascent minus descent, and glyphs and line metrics would
    // disagree.
    pr.font_size = STBTT_POINT_SIZE(kBakePixels);
    pr.first_unicode_codepoint_in_range = kRanges[i].first;
    pr.num_chars = kRanges[i].count;
    pr.chardata_for_range = chars[i].data();
    ranges.push_back(pr);
  }
  stbtt_PackSetSkipMissingCodepoints(&pc, 1);
  // Glyphs that are missing or do not fit keep the zeroed record made above, which the loop below
  // leaves out, so they fall back to the box.
  stbtt_PackFontRanges(&pc, data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
  stbtt_PackEnd(&pc);

  float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakePixels);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);

  // Wipes the previous font's pixels. It also places the box with the old ascent_, hence the
  // second PutBoxGlyph once the new metrics are set.
  BuildAtlasBase();
  // Only the packed rows: the strip below holds the box glyph.
  const size_t packed = static_cast<size_t>(kAtlasSize) * (kAtlasSize - kReservedRows);
  for (size_t i = 0; i < packed; ++i) atlas_[i * 4 + 3] = alpha[i];
  glyphs_.clear();
  ascent_ = static_cast<float>(asc) * scale;
  descent_ = static_cast<float>(desc) * scale;
  lineGap_ = static_cast<float>(gap) * scale;
  PutBoxGlyph();

  const float s = static_cast<float>(kAtlasSize);
  for (size_t i = 0; i < std::size(kRanges); ++i) {
    for (int k = 0; k < kRanges[i].count; ++k) {
      int cp = kRanges[i].first + k;
      const stbtt_packedchar& pch = chars[i][static_cast<size_t>(k)];
      bool packed = pch.x1 > pch.x0 || pch.xadvance > 0;
      if (stbtt_FindGlyphIndex(&info, cp) == 0 || !packed) continue;
      Glyph g;
      g.x0 = pch.xoff;
      g.x1 = pch.xoff2;
      g.yTop = -pch.yoff;
      g.yBottom = -pch.yoff2;
      g.advance = pch.xadvance;
      g.uv = {{pch.x0 / s, pch.y0 / s}, {pch.x1 / s, pch.y1 / s}};
      glyphs_[static_cast<uint32_t>(cp)] = g;
    }
  }
  hasFont_ = true;
  path_ = path;
  return true;
}

const UiFont::Glyph& UiFont::GlyphFor(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it == glyphs_.end() ? box_ : it->second;
}

// descent_ is negative, so subtracting it adds the depth below the baseline: the default metrics
// at size 16 give (25.6 + 6.4 + 3.2) * 0.5 = 17.6.
float UiFont::LineHeight(float size, float lineSpacing) const {
  return (ascent_ - descent_ + lineGap_) * (size / kBakePixels) * lineSpacing;
}

namespace {
bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0; }
}  // namespace

float UiFont::MeasureWidth(std::string_view utf8, float size) const {
  float w = 0;
  for (uint32_t cp : utf8::Decode(utf8)) w += GlyphFor(cp == '\t' ? ' ' : cp).advance;
  return w * (size / kBakePixels);
}

std::vector<UiFont::PlacedGlyph> UiFont::Layout(std::string_view text, float size, const UiRect& box,
                                                float hAlign, float vAlign, bool wrap, bool truncate,
                                                float lineSpacing) const {
  std::vector<PlacedGlyph> out;
  if (size <= 0 || text.empty()) return out;
  const float scale = size / kBakePixels;
  auto advance = [&](uint32_t cp) { return GlyphFor(IsSpace(cp) ? ' ' : cp).advance * scale; };

  // Break into lines.
  std::vector<std::vector<uint32_t>> lines(1);
  float width = 0;
  const float maxWidth = box.width();
  for (uint32_t cp : utf8::Decode(text)) {
    if (cp == '\r') continue;
    if (cp == '\n') {
      lines.emplace_back();
      width = 0;
      continue;
    }
    std::vector<uint32_t>& line = lines.back();
    float a = advance(cp);
    // Spaces never start a new line, and an empty line is not broken, so a glyph wider than the
    // box still gets placed. In a box 100 wide with advances of 10, "hello world" breaks at the d:
    // "worl" moves down, width becomes 40, and the line above is trimmed to "hello".
    if (wrap && !IsSpace(cp) && !line.empty() && width + a > maxWidth + 0.01f) {
      // Break at the last space of the line, else inside the word.
      auto sp = std::find_if(line.rbegin(), line.rend(), IsSpace);
      std::vector<uint32_t> rest;
      if (sp != line.rend()) {
        auto cut = sp.base();  // first code point after the space
        rest.assign(cut, line.end());
        line.erase(cut, line.end());
        while (!line.empty() && IsSpace(line.back())) line.pop_back();
      }
      lines.emplace_back(std::move(rest));
      width = 0;
      for (uint32_t c : lines.back()) width += advance(c);
    }
    lines.back().push_back(cp);
    width += a;
  }

  const float lineH = LineHeight(size, lineSpacing);
  size_t count = lines.size();
  if (truncate && lineH > 0) {
    auto fit = static_cast<size_t>(std::floor(box.height() / lineH + 1e-3f));
    count = std::clamp<size_t>(fit, 1, lines.size());
  }
  const float blockH = lineH * static_cast<float>(count);
  // vAlign shares out the spare height: in a box 100 high, a block 40 high at 0.5 starts 30 below
  // the top edge.
  const float top = box.max.y - (box.height() - blockH) * vAlign;
  for (size_t i = 0; i < count; ++i) {
    float w = 0;
    for (uint32_t cp : lines[i]) w += advance(cp);
    float x = box.min.x + (box.width() - w) * hAlign;
    float baseline = top - ascent_ * scale - lineH * static_cast<float>(i);
    for (uint32_t cp : lines[i]) {
      const Glyph& g = GlyphFor(IsSpace(cp) ? ' ' : cp);
      if (!IsSpace(cp) && g.x1 > g.x0) {
        PlacedGlyph pg;
        pg.quad = {{x + g.x0 * scale, baseline + g.yBottom * scale},
                   {x + g.x1 * scale, baseline + g.yTop * scale}};
        pg.uv = g.uv;
        pg.codepoint = cp;
        out.push_back(pg);
      }
      x += g.advance * scale;
    }
  }
  return out;
}

}  // namespace kc
