#include "platform/render/FontCheck.h"

#include <algorithm>
#include <vector>

namespace kc {

namespace {

// Composite glyphs may nest this deep (fonts use two or three levels).
constexpr int kMaxCompositeDepth = 8;
// Glyph boxes and the font's height in font units: the baker scales glyphs by the pixel
// height over the font's height, so a font of almost no height makes boundless pictures.
constexpr int kMinFontHeight = 16;
constexpr int kMinUnitsPerEm = 16;

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> d) : d_(d) {}
  size_t size() const { return d_.size(); }
  // Whether [at, at + n) lies in the file (64-bit sums: offsets come from the file).
  bool Has(uint64_t at, uint64_t n) const { return at <= d_.size() && n <= d_.size() - at; }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>((d_[at] << 8) | d_[at + 1]); }
  int16_t S16(size_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U32(size_t at) const {
    return (uint32_t(d_[at]) << 24) | (uint32_t(d_[at + 1]) << 16) | (uint32_t(d_[at + 2]) << 8) | d_[at + 3];
  }
  uint8_t U8(size_t at) const { return d_[at]; }

 private:
  std::span<const uint8_t> d_;
};

struct Table {
  uint64_t at = 0, len = 0;
  bool found = false;
};

struct Font {
  const Reader& r;
  Table head, hhea, hmtx, maxp, cmap, loca, glyf;
  uint32_t glyphs = 0;
  bool longLoca = false;
  std::string why;

  bool Fail(const char* reason) {
    why = reason;
    return false;
  }

  // Where glyph g's data lies in the file (empty for a glyph without outline).
  bool GlyphRange(uint32_t g, uint64_t& at, uint64_t& len) const {
    const uint64_t o1 = longLoca ? r.U32(loca.at + g * 4) : uint64_t{r.U16(loca.at + g * 2)} * 2;
    const uint64_t o2 = longLoca ? r.U32(loca.at + g * 4 + 4) : uint64_t{r.U16(loca.at + g * 2 + 2)} * 2;
    at = glyf.at + o1;
    len = o2 - o1;
    return true;
  }

  // A simple glyph: contour ends rising, then instructions, flags and coordinates, all
  // inside the glyph's bytes, as stb_truetype walks them.
  bool SimpleGlyph(uint64_t at, uint64_t len, int contours) {
    const uint64_t end = at + len;
    uint64_t p = at + 10;
    if (!r.Has(p, uint64_t(contours) * 2 + 2) || p + uint64_t(contours) * 2 + 2 > end)
      return Fail("a glyph's contours run past its data");
    int last = -1;
    for (int c = 0; c < contours; ++c) {
      const int e = r.U16(p + c * 2);
      if (e <= last) return Fail("a glyph's contour ends do not rise");
      last = e;
    }
    p += uint64_t(contours) * 2;
    const uint64_t ins = r.U16(p);
    p += 2 + ins;
    const int points = last + 1;
    // Flags, with their repeat counts; how many bytes each point's x and y take.
    uint64_t xBytes = 0, yBytes = 0;
    for (int i = 0; i < points;) {
      if (p >= end) return Fail("a glyph's flags run past its data");
      const uint8_t flags = r.U8(p++);
      int repeat = 1;
      if (flags & 8) {
        if (p >= end) return Fail("a glyph's flags run past its data");
        repeat += r.U8(p++);
      }
      const int n = std::min(repeat, points - i);
      xBytes += uint64_t(n) * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
      yBytes += uint64_t(n) * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
      i += repeat;
    }
    if (p + xBytes + yBytes > end) return Fail("a glyph's points run past its data");
    return true;
  }

  // A composite glyph: its parts, each a glyph of the font placed by x/y offsets (the only
  // placing stb_truetype reads), inside the glyph's bytes; parts checked in turn.
  bool CompositeGlyph(uint64_t at, uint64_t len, int depth, std::vector<uint8_t>& state) {
    const uint64_t end = at + len;
    uint64_t p = at + 10;
    for (bool more = true; more;) {
      if (p + 4 > end) return Fail("a composite glyph runs past its data");
      const uint16_t flags = r.U16(p);
      const uint16_t part = r.U16(p + 2);
      p += 4;
      if (!(flags & 2)) return Fail("a composite glyph places a part by matching points");
      p += (flags & 1) ? 4 : 2;
      if (flags & (1 << 3)) p += 2;
      else if (flags & (1 << 6)) p += 4;
      else if (flags & (1 << 7)) p += 8;
      if (p > end) return Fail("a composite glyph runs past its data");
      if (part >= glyphs) return Fail("a composite glyph names a glyph the font lacks");
      if (!Glyph(part, depth + 1, state)) return false;
      more = (flags & (1 << 5)) != 0;
    }
    return true;
  }

  // state: 0 unchecked, 1 being checked (a composite that contains itself), 2 good.
  bool Glyph(uint32_t g, int depth, std::vector<uint8_t>& state) {
    if (state[g] == 2) return true;
    if (state[g] == 1) return Fail("a composite glyph contains itself");
    if (depth > kMaxCompositeDepth) return Fail("composite glyphs nest too deep");
    uint64_t at = 0, len = 0;
    GlyphRange(g, at, len);
    if (len == 0) {
      state[g] = 2;
      return true;
    }
    if (len < 10) return Fail("a glyph is shorter than its header");
    state[g] = 1;
    const int contours = r.S16(at);
    const int xMin = r.S16(at + 2), yMin = r.S16(at + 4), xMax = r.S16(at + 6), yMax = r.S16(at + 8);
    if (xMax < xMin || yMax < yMin) return Fail("a glyph's box is upside down");
    const bool ok = contours > 0 ? SimpleGlyph(at, len, contours)
                    : contours < 0 ? CompositeGlyph(at, len, depth, state)
                                   : true;
    if (!ok) return false;
    state[g] = 2;
    return true;
  }

  bool CharacterMap() {
    // stb_truetype takes the last Unicode map of the list (Microsoft BMP or full, or any
    // of the Unicode platform); every one it may take is checked.
    if (!r.Has(cmap.at, 4)) return Fail("short character map");
    const uint64_t n = r.U16(cmap.at + 2);
    if (cmap.len < 4 + n * 8) return Fail("short character map");
    bool any = false;
    for (uint64_t i = 0; i < n; ++i) {
      const uint64_t rec = cmap.at + 4 + i * 8;
      const uint16_t platform = r.U16(rec), encoding = r.U16(rec + 2);
      if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
      any = true;
      const uint64_t off = r.U32(rec + 4);
      if (!Subtable(cmap.at + off, cmap.at + cmap.len)) return false;
    }
    return any ? true : Fail("no Unicode character map");
  }

  // The metrics are read for whatever glyph number the map gives, so every number it can
  // give must be one of the font's glyphs.
  bool Maps(uint64_t glyph) { return glyph < glyphs ? true : Fail("a character map names a glyph the font lacks"); }

  bool Subtable(uint64_t at, uint64_t end) {
    if (at + 4 > end) return Fail("a character map lies outside its table");
    const uint16_t format = r.U16(at);
    switch (format) {
      case 0:
        if (at + 6 + 256 > end) return Fail("a short byte character map");
        for (uint64_t c = 0; c < 256; ++c)
          if (!Maps(r.U8(at + 6 + c))) return false;
        return true;
      case 6: {
        if (at + 10 > end) return Fail("a short character map");
        const uint64_t count = r.U16(at + 8);
        if (at + 10 + count * 2 > end) return Fail("a short trimmed character map");
        for (uint64_t c = 0; c < count; ++c)
          if (!Maps(r.U16(at + 10 + c * 2))) return false;
        return true;
      }
      case 4: {
        if (at + 14 > end) return Fail("a short character map");
        const uint64_t segX2 = r.U16(at + 6);
        const uint64_t seg = segX2 / 2;
        if (seg == 0 || segX2 % 2) return Fail("a character map with no segments");
        if (at + 16 + segX2 * 4 > end) return Fail("a character map's segments lie outside it");
        // The binary search steps by these, read from the file: they must be the ones
        // the segment count gives, or the search walks off the segments.
        uint64_t range = 1, selector = 0;
        while (range * 2 <= seg) range *= 2, ++selector;
        if (r.U16(at + 8) != range * 2 || r.U16(at + 10) != selector || r.U16(at + 12) != segX2 - range * 2)
          return Fail("a character map's search fields do not match its segments");
        const uint64_t ends = at + 14, starts = ends + segX2 + 2, deltas = starts + segX2, offsets = deltas + segX2;
        for (uint64_t s = 0; s < seg; ++s) {
          const uint64_t first = r.U16(starts + s * 2), last = r.U16(ends + s * 2);
          if (s + 1 < seg && last >= r.U16(ends + s * 2 + 2)) return Fail("a character map's segments are not in order");
          if (last < first) continue;
          const uint64_t ro = r.U16(offsets + s * 2);
          if (ro == 0) {
            // Code plus delta, as stb_truetype adds them (segments do not overlap: at most
            // 65536 codes in all).
            const int delta = r.S16(deltas + s * 2);
            for (uint64_t c = first; c <= last; ++c)
              if (!Maps(static_cast<uint16_t>(c + delta))) return false;
            continue;
          }
          // Glyph numbers read from the array that follows: every code of the segment.
          const uint64_t from = offsets + s * 2 + ro;
          if (from + (last - first + 1) * 2 > end) return Fail("a character map points outside it");
          for (uint64_t c = 0; c <= last - first; ++c)
            if (!Maps(r.U16(from + c * 2))) return false;
        }
        return true;
      }
      case 12:
      case 13: {
        if (at + 16 > end) return Fail("a short character map");
        const uint64_t groups = r.U32(at + 12);
        if (at + 16 + groups * 12 > end) return Fail("a character map's groups lie outside it");
        for (uint64_t g = 0; g < groups; ++g) {
          const uint64_t rec = at + 16 + g * 12;
          const uint64_t first = r.U32(rec), last = r.U32(rec + 4), glyph = r.U32(rec + 8);
          if (last < first) continue;
          if (!Maps(format == 12 ? glyph + (last - first) : glyph)) return false;
        }
        return true;
      }
      default:
        return Fail("a character map of a kind the baker does not read");
    }
  }
};

}  // namespace

bool CheckTrueTypeFont(std::span<const uint8_t> d, std::string* why) {
  const Reader r(d);
  auto fail = [&](const std::string& reason) {
    if (why) *why = "not a usable TrueType font (" + reason + ")";
    return false;
  };
  if (d.size() < 12) return fail("too short");
  uint64_t base = 0;
  if (r.U32(0) == 0x74746366u) {  // 'ttcf': a collection; the baker reads its first font
    if (d.size() < 16) return fail("short collection header");
    const uint32_t version = r.U32(4);
    if (version != 0x00010000u && version != 0x00020000u) return fail("unknown collection version");
    base = r.U32(12);
    if (!r.Has(base, 12)) return fail("bad collection offset");
  }
  const uint32_t tag = r.U32(base);
  if (tag != 0x00010000u && tag != 0x74727565u) return fail("not TrueType outlines");
  const uint64_t n = r.U16(base + 4);
  if (!r.Has(base + 12, n * 16)) return fail("truncated table directory");
  Font f{r};
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t rec = base + 12 + i * 16;
    const uint32_t t = r.U32(rec);
    Table tb{r.U32(rec + 8), r.U32(rec + 12), true};
    // stb_truetype takes the first table of each name.
    Table* slot = t == 0x68656164u   ? &f.head
                  : t == 0x68686561u ? &f.hhea
                  : t == 0x686D7478u ? &f.hmtx
                  : t == 0x6D617870u ? &f.maxp
                  : t == 0x636D6170u ? &f.cmap
                  : t == 0x6C6F6361u ? &f.loca
                  : t == 0x676C7966u ? &f.glyf
                                     : nullptr;
    // Any table outside the file: a damaged directory.
    if (!r.Has(tb.at, tb.len)) return fail("a table lies outside the file");
    if (slot && !slot->found) *slot = tb;
  }
  if (!f.head.found || f.head.len < 54 || !f.hhea.found || f.hhea.len < 36 || !f.maxp.found || f.maxp.len < 6 ||
      !f.cmap.found || !f.hmtx.found || !f.loca.found || !f.glyf.found)
    return fail("missing tables");
  const uint16_t locaFormat = r.U16(f.head.at + 50);
  if (locaFormat > 1) return fail("unknown glyph index format");
  f.longLoca = locaFormat == 1;
  const int unitsPerEm = r.U16(f.head.at + 18);
  const int height = r.S16(f.hhea.at + 4) - r.S16(f.hhea.at + 6);
  if (unitsPerEm < kMinUnitsPerEm || height < kMinFontHeight) return fail("a font of no height");
  f.glyphs = r.U16(f.maxp.at + 4);
  const uint64_t longMetrics = r.U16(f.hhea.at + 34);
  if (f.glyphs == 0 || longMetrics == 0 || longMetrics > f.glyphs) return fail("bad glyph counts");
  if (f.hmtx.len < longMetrics * 4 + (f.glyphs - longMetrics) * 2) return fail("short metrics");
  const uint64_t entry = f.longLoca ? 4 : 2;
  if (f.loca.len < (uint64_t{f.glyphs} + 1) * entry) return fail("short glyph index");
  uint64_t previous = 0;
  for (uint64_t g = 0; g <= f.glyphs; ++g) {
    const uint64_t o = f.longLoca ? r.U32(f.loca.at + g * 4) : uint64_t{r.U16(f.loca.at + g * 2)} * 2;
    if (o < previous || o > f.glyf.len) return fail("a glyph lies outside its table");
    previous = o;
  }
  if (!f.CharacterMap()) return fail(f.why);
  std::vector<uint8_t> state(f.glyphs, 0);
  for (uint32_t g = 0; g < f.glyphs; ++g)
    if (!f.Glyph(g, 0, state)) return fail(f.why);
  return true;
}

}  // namespace kc
