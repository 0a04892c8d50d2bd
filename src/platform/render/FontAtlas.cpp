#include "platform/render/FontAtlas.h"

#include <stb/stb_easy_font.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

namespace kc {

namespace {

struct Range {
  int first;
  int count;
};
// Basic Latin, Latin-1 and Latin Extended-A (Slovak and the other European letters).
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {256, 128}};

uint32_t U32(std::span<const uint8_t> d, size_t at) {
  return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}
uint16_t U16(std::span<const uint8_t> d, size_t at) { return static_cast<uint16_t>((d[at] << 8) | d[at + 1]); }

// stb_truetype trusts its input; check the table directory and the tables it reads first
// so that a damaged file is refused instead of read out of bounds.
bool CheckFontTables(std::span<const uint8_t> d, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = std::string("not a usable TrueType font (") + why + ")";
    return false;
  };
  if (d.size() < 12) return fail("too short");
  size_t base = 0;
  if (U32(d, 0) == 0x74746366u) {  // 'ttcf': a collection; check its first font
    if (d.size() < 16) return fail("short collection header");
    base = U32(d, 12);
    if (base + 12 > d.size()) return fail("bad collection offset");
  }
  uint32_t tag = U32(d, base);
  if (tag != 0x00010000u && tag != 0x74727565u && tag != 0x4F54544Fu) return fail("unknown file signature");
  size_t n = U16(d, base + 4);
  if (base + 12 + n * 16 > d.size()) return fail("truncated table directory");
  struct Table {
    size_t at = 0, len = 0;
    bool found = false;
  };
  Table head, hhea, hmtx, maxp, cmap, loca, glyf, cff;
  for (size_t i = 0; i < n; ++i) {
    size_t rec = base + 12 + i * 16;
    uint32_t t = U32(d, rec);
    size_t off = U32(d, rec + 8), len = U32(d, rec + 12);
    if (off > d.size() || len > d.size() - off) return fail("a table lies outside the file");
    Table tb{off, len, true};
    switch (t) {
      case 0x68656164u: head = tb; break;  // head
      case 0x68686561u: hhea = tb; break;  // hhea
      case 0x686D7478u: hmtx = tb; break;  // hmtx
      case 0x6D617870u: maxp = tb; break;  // maxp
      case 0x636D6170u: cmap = tb; break;  // cmap
      case 0x6C6F6361u: loca = tb; break;  // loca
      case 0x676C7966u: glyf = tb; break;  // glyf
      case 0x43464620u: cff = tb; break;   // CFF
      default: break;
    }
  }
  if (!head.found || head.len < 54 || !hhea.found || hhea.len < 36 || !maxp.found || maxp.len < 6 || !cmap.found ||
      cmap.len < 4 || !hmtx.found)
    return fail("missing tables");
  size_t glyphs = U16(d, maxp.at + 4);
  size_t longMetrics = U16(d, hhea.at + 34);
  if (glyphs == 0 || longMetrics == 0 || longMetrics > glyphs) return fail("bad glyph counts");
  if (hmtx.len < longMetrics * 4 + (glyphs - longMetrics) * 2) return fail("short metrics");
  if (!cff.found) {
    if (!loca.found || !glyf.found) return fail("no glyph outlines");
    size_t entry = U16(d, head.at + 50) ? 4 : 2;
    if (loca.len < (glyphs + 1) * entry) return fail("short glyph index");
    for (size_t g = 0; g <= glyphs; ++g) {
      size_t o = entry == 4 ? U32(d, loca.at + g * 4) : size_t(U16(d, loca.at + g * 2)) * 2;
      if (o > glyf.len) return fail("a glyph lies outside its table");
    }
  }
  size_t subtables = U16(d, cmap.at + 2);
  if (cmap.len < 4 + subtables * 8) return fail("short character map");
  for (size_t i = 0; i < subtables; ++i)
    if (U32(d, cmap.at + 4 + i * 8 + 4) >= cmap.len) return fail("a character map lies outside its table");
  return true;
}

}  // namespace

uint32_t FontAtlas::NextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
    ++i;
    return 0xFFFD;
  }
  if (extra == 0) {
    ++i;
    return c;
  }
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char d = byte(i + k);
    if ((d & 0xC0) != 0x80) {
      i += k;
      return 0xFFFD;
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  i += extra + 1;
  return cp;
}

std::unique_ptr<FontAtlas> FontAtlas::FromTrueType(std::span<const uint8_t> ttf, float pixelHeight,
                                                   std::string* error) {
  if (!CheckFontTables(ttf, error)) return nullptr;
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    if (error) *error = "not a TrueType font";
    return nullptr;
  }
  const int size = pixelHeight > 40 ? 1024 : 512;
  std::vector<uint8_t> alpha(static_cast<size_t>(size) * size);
  stbtt_pack_context pc;
  if (!stbtt_PackBegin(&pc, alpha.data(), size, size, 0, 1, nullptr)) {
    if (error) *error = "cannot start packing glyphs";
    return nullptr;
  }
  stbtt_PackSetOversampling(&pc, 1, 1);
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  for (const Range& r : kRanges) {
    std::vector<stbtt_packedchar> chars(r.count);
    stbtt_PackFontRange(&pc, ttf.data(), 0, pixelHeight, r.first, r.count, chars.data());
    for (int k = 0; k < r.count; ++k) {
      const stbtt_packedchar& p = chars[k];
      if (p.x1 == p.x0 && p.xadvance == 0) continue;  // not in the font or did not fit
      Glyph g{p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 / static_cast<float>(size), p.y0 / static_cast<float>(size),
              p.x1 / static_cast<float>(size), p.y1 / static_cast<float>(size), p.xadvance};
      atlas->glyphs_[static_cast<uint32_t>(r.first + k)] = g;
    }
  }
  stbtt_PackEnd(&pc);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  atlas->pixelHeight_ = pixelHeight;
  atlas->ascent_ = asc * scale;
  atlas->descent_ = -desc * scale;
  atlas->lineHeight_ = (asc - desc + gap) * scale;
  auto tex = std::make_shared<Texture>(size, size, Texture::Format::RGBA8, Color(1, 1, 1, 0));
  std::vector<uint8_t>& px = tex->mutableData();
  for (size_t i = 0; i < alpha.size(); ++i) px[i * 4 + 3] = alpha[i];
  tex->filter = Texture::Filter::Bilinear;
  tex->wrap = Texture::Wrap::Clamp;
  tex->Apply();
  atlas->texture_ = std::move(tex);
  if (atlas->glyphs_.empty()) {
    if (error) *error = "the font has no Latin glyphs";
    return nullptr;
  }
  return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::FromFile(const std::string& path, float pixelHeight, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  return FromTrueType(bytes, pixelHeight, error);
}

std::unique_ptr<FontAtlas> FontAtlas::BuiltIn() {
  // stb_easy_font draws each character as a few quads in a 6 x 7 pixel cell (its own
  // units); rasterise them, scaled up, into one cell per character.
  constexpr int kScale = 4, kCellW = 10 * kScale, kCellH = 12 * kScale, kCols = 16;
  constexpr int kRows = (95 + kCols - 1) / kCols;
  const int w = kCellW * kCols, h = kCellH * kRows;
  auto tex = std::make_shared<Texture>(w, h, Texture::Format::RGBA8, Color(1, 1, 1, 0));
  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  std::vector<char> quads(4096);
  for (int c = 32; c < 127; ++c) {
    int cell = c - 32, cx = (cell % kCols) * kCellW, cy = (cell / kCols) * kCellH;
    char text[2] = {static_cast<char>(c), 0};
    int nq = stb_easy_font_print(0, 0, text, nullptr, quads.data(), static_cast<int>(quads.size()));
    for (int q = 0; q < nq; ++q) {
      const float* v = reinterpret_cast<const float*>(&quads[q * 64]);
      float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];  // corners 0 and 2
      for (int y = static_cast<int>(std::min(y0, y1) * kScale); y < static_cast<int>(std::max(y0, y1) * kScale); ++y)
        for (int x = static_cast<int>(std::min(x0, x1) * kScale); x < static_cast<int>(std::max(x0, x1) * kScale); ++x)
          tex->SetPixel(cx + kScale + x, cy + kScale + y, Color(1, 1, 1, 1));
    }
    float adv = static_cast<float>(stb_easy_font_width(text)) * kScale;
    // Cell top sits 1 unit above the glyph; the baseline is 7 units below the glyph top.
    Glyph g{0, -8.0f * kScale, static_cast<float>(kCellW), static_cast<float>(kCellH) - 8.0f * kScale,
            cx / static_cast<float>(w), cy / static_cast<float>(h), (cx + kCellW) / static_cast<float>(w),
            (cy + kCellH) / static_cast<float>(h), adv};
    atlas->glyphs_[static_cast<uint32_t>(c)] = g;
  }
  tex->filter = Texture::Filter::Bilinear;
  tex->wrap = Texture::Wrap::Clamp;
  tex->Apply();
  atlas->texture_ = std::move(tex);
  atlas->pixelHeight_ = 9.0f * kScale;
  atlas->ascent_ = 7.0f * kScale;
  atlas->descent_ = 2.0f * kScale;
  atlas->lineHeight_ = 10.0f * kScale;
  atlas->builtIn_ = true;
  return atlas;
}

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
  std::string error = "DejaVuSans.ttf not found";
  if (!path.empty())
    if (auto a = FromFile(path, pixelHeight, &error)) return a;
  if (log)
    log->Warning("font: " + error + " (install the package fonts-dejavu-core); text uses the built-in line font");
  return BuiltIn();
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return &it->second;
  it = glyphs_.find('?');
  return it == glyphs_.end() ? nullptr : &it->second;
}

float FontAtlas::Layout(std::string_view utf8, float size, Vec2 pen, std::vector<Quad>* out) const {
  const float s = pixelHeight_ > 0 ? size / pixelHeight_ : 1.0f;
  float x = pen.x;
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t cp = NextCodepoint(utf8, i);
    if (cp == '\n' || cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    const Glyph* g = Find(cp);
    if (!g) continue;
    if (out && g->x1 > g->x0 && cp != ' ')
      out->push_back({{x + g->x0 * s, pen.y + g->y0 * s}, {x + g->x1 * s, pen.y + g->y1 * s}, {g->u0, g->v0}, {g->u1, g->v1}});
    x += g->advance * s;
  }
  return x - pen.x;
}

}  // namespace kc
