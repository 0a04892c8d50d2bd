/*
 * Turns a font into one RGBA picture plus a table of glyph rectangles, offsets and advances.
 * TrueType data is packed by stb_truetype, and the built-in font is rasterised from stb_easy_font
 * quads; both paths then draw a box glyph into space kept free for it. Glyph offsets are in pixels
 * from the pen position on the baseline, with y growing downwards, and texture coordinates are
 * fractions of the picture. The metrics must be filled in before SetBox, which derives the box
 * from them. LoadDefault tries the TrueType path and ends at the built-in font.
 */
#include "platform/render/FontAtlas.h"

#include <stb/stb_easy_font.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/FontCheck.h"
#include "platform/render/Texture.h"

namespace kc {

namespace {

// A run of code points: {32, 95} covers 32 to 126.
struct Range {
  int first;
  int count;
};
// Basic Latin, Latin-1, Latin Extended-A (Slovak and the other European letters),
// general punctuation (dashes, quotes, bullet, ellipsis) and the euro sign.
constexpr Range kRanges[] = {{32, 95}, {160, 224}, {0x2010, 0x18}, {0x20AC, 1}};

// The bottom strip of a TrueType atlas holds the box glyph.
constexpr int kReservedRows = 64;
// With its top 4 rows into the strip, the box ends at row 28 of the 64 reserved; a larger box must
// still fit there.
constexpr int kBoxX = 4, kBoxW = 18, kBoxH = 24, kBoxLine = 2;

// A hollow box of line width kBoxLine in the picture.
void DrawBox(Texture& tex, int x0, int y0, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < kBoxLine || x >= w - kBoxLine || y < kBoxLine || y >= h - kBoxLine)
        tex.SetPixel(x0 + x, y0 + y, Color(1, 1, 1, 1));
}

}  // namespace

// The box glyph: about 0.55 em wide and as tall as a capital, drawn from the picture's
// pixels x0..x1, y0..y1 (in pixels of an atlas of that size).
void FontAtlas::SetBox(float px0, float py0, float px1, float py1, float atlasW, float atlasH) {
  // Keeps the proportions of the source pixels: an ascent of 40 gives a height of 36, and an 18 x
  // 24 picture then a width of 27. The floor of 1 prevents an empty box. y0 is negative because
  // the box stands on the baseline.
  const float h = std::max(ascent_ * 0.9f, 1.0f);
  const float w = h * (px1 - px0) / (py1 - py0);
  box_.x0 = 0.1f * emPixels_;
  box_.x1 = box_.x0 + w;
  box_.y0 = -h;
  box_.y1 = 0;
  box_.advance = w + 0.2f * emPixels_;
  box_.u0 = px0 / atlasW;
  box_.v0 = py0 / atlasH;
  box_.u1 = px1 / atlasW;
  box_.v1 = py1 / atlasH;
}

std::unique_ptr<FontAtlas> FontAtlas::FromTrueType(std::span<const uint8_t> ttf, float size,
                                                   std::string* error, SizeMeasure measure) {
  // stb_truetype follows offsets in the data without checking them against its length, so this
  // check has to come before any stbtt call.
  if (!CheckTrueTypeFont(ttf, error)) return nullptr;
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    if (error) *error = "not a TrueType font";
    return nullptr;
  }
  const bool em = measure == SizeMeasure::Em;
  // Pack every range into the smallest square that holds them all.
  std::vector<std::vector<stbtt_packedchar>> chars;
  // The entries start zeroed, which the glyph loop further down relies on to recognise characters
  // that were not packed.
  for (const Range& r : kRanges) chars.emplace_back(static_cast<size_t>(r.count));
  std::vector<uint8_t> alpha;
  int side = 1024;
  // Tries sides of 1024, 2048 and 4096. The last is accepted whatever the packing result, so that
  // an oversized font still gives an atlas. The coverage is cleared for each try, since positions
  // change with the side.
  for (;; side *= 2) {
    alpha.assign(static_cast<size_t>(side) * side, 0);
    stbtt_pack_context pc;
    // The packer is told of a height short by the reserved rows, so no glyph lands in the box's
    // strip. The padding of 1 pixel keeps bilinear sampling from picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pc, alpha.data(), side, side - kReservedRows, side, 1, nullptr)) {
      if (error) *error = "cannot start packing glyphs";
      return nullptr;
    }
    std::vector<stbtt_pack_range> ranges;
    for (size_t i = 0; i < std::size(kRanges); ++i) {
      stbtt_pack_range pr{};
      // stb reads a positive size as the height from ascent to descent and a negative one as the
      // em size; STBTT_POINT_SIZE makes it negative.
      pr.font_size = em ? STBTT_POINT_SIZE(size) : size;
      pr.first_unicode_codepoint_in_range = kRanges[i].first;
      pr.num_chars = kRanges[i].count;
      pr.chardata_for_range = chars[i].data();
      ranges.push_back(pr);
    }
    stbtt_PackSetSkipMissingCodepoints(&pc, 1);
    const bool all =
        stbtt_PackFontRanges(&pc, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
    stbtt_PackEnd(&pc);
    if (all || side >= 4096) break;
  }

  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  const float scale =
      em ? stbtt_ScaleForMappingEmToPixels(&info, size) : stbtt_ScaleForPixelHeight(&info, size);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  // Dividing by the scale of a 1 pixel em gives the pixels per em: a scale of 0.02 in a font of
  // 2048 units per em gives 40.96.
  atlas->emPixels_ = em ? size : scale / stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
  atlas->pixelHeight_ = em ? static_cast<float>(asc - desc) * scale : size;
  atlas->ascent_ = static_cast<float>(asc) * scale;
  // stb reports the descent as negative below the baseline; it is stored as a positive distance.
  // At scale 0.02, 1900 and -500 become an ascent of 38 and a descent of 10.
  atlas->descent_ = -(static_cast<float>(desc) * scale);
  atlas->lineHeight_ = static_cast<float>(asc - desc + gap) * scale;
  atlas->lineGap_ = static_cast<float>(gap) * scale;

  const float s = static_cast<float>(side);
  for (size_t i = 0; i < std::size(kRanges); ++i) {
    for (int k = 0; k < kRanges[i].count; ++k) {
      const int cp = kRanges[i].first + k;
      const stbtt_packedchar& p = chars[i][static_cast<size_t>(k)];
      // A space has no pixels but does have an advance, and so is kept.
      const bool packed = p.x1 > p.x0 || p.xadvance > 0;
      if (stbtt_FindGlyphIndex(&info, cp) == 0 || !packed) continue;
      atlas->glyphs_[static_cast<uint32_t>(cp)] =
          Glyph{p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 / s, p.y0 / s, p.x1 / s, p.y1 / s, p.xadvance};
    }
  }
  if (atlas->glyphs_.empty()) {
    if (error) *error = "the font has no Latin glyphs";
    return nullptr;
  }
  // Transparent pixels are white too, so filtering at glyph edges blends only alpha and leaves no
  // dark fringe.
  auto tex = std::make_shared<Texture>(side, side, Texture::Format::RGBA8, Color(1, 1, 1, 0));
  std::vector<uint8_t>& px = tex->mutableData();
  const size_t packedPixels = static_cast<size_t>(side) * static_cast<size_t>(side - kReservedRows);
  // Coverage goes into the alpha byte of each pixel. Both pictures have rows of the same length,
  // so one index serves both.
  for (size_t i = 0; i < packedPixels; ++i) px[i * 4 + 3] = alpha[i];
  const int boxTop = side - kReservedRows + 4;
  DrawBox(*tex, kBoxX, boxTop, kBoxW, kBoxH);
  atlas->SetBox(kBoxX, static_cast<float>(boxTop), kBoxX + kBoxW, static_cast<float>(boxTop + kBoxH), s, s);
  tex->filter = Texture::Filter::Bilinear;
  tex->wrap = Texture::Wrap::Clamp;
  tex->Apply();
  atlas->texture_ = std::move(tex);
  return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::FromFile(const std::string& path, float size, std::string* error,
                                               SizeMeasure measure) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  // The bytes may go away on return, because the atlas keeps neither the span nor the stb font
  // info.
  return FromTrueType(bytes, size, error, measure);
}

std::unique_ptr<FontAtlas> FontAtlas::BuiltIn() {
  // stb_easy_font draws each character as a few quads in a 6 x 7 pixel cell (its own
  // units); rasterise them, scaled up, into one cell per character. The cell after the
  // last character holds the box glyph.
  constexpr int kScale = 4, kCellW = 10 * kScale, kCellH = 12 * kScale, kCols = 16;
  constexpr int kChars = 95;
  // Rounds up with the box cell included: (95 + 1 + 15) / 16 = 6 rows, which makes a picture of
  // 640 x 288.
  constexpr int kRows = (kChars + 1 + kCols - 1) / kCols;
  const int w = kCellW * kCols, h = kCellH * kRows;
  auto tex = std::make_shared<Texture>(w, h, Texture::Format::RGBA8, Color(1, 1, 1, 0));
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  std::vector<char> quads(4096);
  for (int c = 32; c < 32 + kChars; ++c) {
    // Cells run row by row from the space: 'A' (65) is cell 33, so column 1 and row 2, at pixel
    // 40, 96.
    int cell = c - 32, cx = (cell % kCols) * kCellW, cy = (cell / kCols) * kCellH;
    char text[2] = {static_cast<char>(c), 0};
    int nq = stb_easy_font_print(0, 0, text, nullptr, quads.data(), static_cast<int>(quads.size()));
    for (int q = 0; q < nq; ++q) {
      // A quad is 64 bytes, four vertices of 16 bytes each (x, y, z and a packed colour), so
      // floats 8 and 9 are x and y of the third vertex. The 4096 byte buffer holds 64 quads.
      const float* v = reinterpret_cast<const float*>(&quads[q * 64]);
      float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];  // corners 0 and 2
      for (int y = static_cast<int>(std::min(y0, y1) * kScale);
           y < static_cast<int>(std::max(y0, y1) * kScale); ++y)
        for (int x = static_cast<int>(std::min(x0, x1) * kScale);
             x < static_cast<int>(std::max(x0, x1) * kScale); ++x)
          tex->SetPixel(cx + kScale + x, cy + kScale + y, Color(1, 1, 1, 1));
    }
    float adv = static_cast<float>(stb_easy_font_width(text)) * kScale;
    // Cell top sits 1 unit above the glyph; the baseline is 7 units below the glyph top.
    Glyph g{0,
            -8.0f * kScale,
            static_cast<float>(kCellW),
            static_cast<float>(kCellH) - 8.0f * kScale,
            cx / static_cast<float>(w),
            cy / static_cast<float>(h),
            (cx + kCellW) / static_cast<float>(w),
            (cy + kCellH) / static_cast<float>(h),
            adv};
    // The stored rectangle is the whole cell, from 32 pixels above the baseline to 16 below; the
    // advance, not the cell width, spaces the text.
    atlas->glyphs_[static_cast<uint32_t>(c)] = g;
  }
  atlas->pixelHeight_ = 9.0f * kScale;
  atlas->emPixels_ = atlas->pixelHeight_;
  atlas->ascent_ = 7.0f * kScale;
  atlas->descent_ = 2.0f * kScale;
  atlas->lineHeight_ = 10.0f * kScale;
  atlas->lineGap_ = 1.0f * kScale;
  // Cell 95 is column 15 of row 5, and the margin of one unit puts the box at 604, 244.
  const int boxX = (kChars % kCols) * kCellW + kScale, boxY = (kChars / kCols) * kCellH + kScale;
  const int boxW = 5 * kScale, boxH = 7 * kScale;
  DrawBox(*tex, boxX, boxY, boxW, boxH);
  atlas->SetBox(static_cast<float>(boxX), static_cast<float>(boxY), static_cast<float>(boxX + boxW),
                static_cast<float>(boxY + boxH), static_cast<float>(w), static_cast<float>(h));
  tex->filter = Texture::Filter::Bilinear;
  tex->wrap = Texture::Wrap::Clamp;
  tex->Apply();
  atlas->texture_ = std::move(tex);
  atlas->builtIn_ = true;
  return atlas;
}

// Returns the first candidate that exists, or an empty string; the error code overload keeps a
// failed lookup from throwing.
std::string FontAtlas::DefaultFontPath() {
  const char* candidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/local/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
  };
  std::error_code ec;
  for (const char* c : candidates)
    if (std::filesystem::is_regular_file(c, ec)) return c;
  return {};
}

std::unique_ptr<FontAtlas> FontAtlas::LoadDefault(Log* log, float pixelHeight) {
  std::string path = DefaultFontPath();
  // This message stands when no path was found; if loading fails instead, FromFile replaces it
  // with its own reason.
  std::string error = "DejaVuSans.ttf not found";
  if (!path.empty())
    if (auto a = FromFile(path, pixelHeight, &error)) return a;
  if (log)
    log->Warning("font: " + error +
                 " (install the package fonts-dejavu-core); text uses the built-in line font");
  // BuiltIn takes no size, so pixelHeight has no effect on this fallback: callers must scale by
  // the atlas's own metrics. The result is not null on either path.
  return BuiltIn();
}

}  // namespace kc
