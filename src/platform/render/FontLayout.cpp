// FontAtlas's layout: one line from a pen, and boxes with alignment, wrapping and
// truncation. Baking is in FontAtlas.cpp.
#include <algorithm>
#include <cmath>

#include "platform/render/FontAtlas.h"
#include "platform/render/Utf8.h"

namespace kc {

namespace {
// Tab and no-break space count as spaces in LayoutInBox: they take the advance of ' ', draw
// nothing and let a line break after them.
bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0xA0; }
}  // namespace

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it != glyphs_.end() ? &it->second : &box_;
}

float FontAtlas::Layout(std::string_view utf8, float size, Vec2 pen, std::vector<Quad>* out) const {
  const float s = emPixels_ > 0 ? size / emPixels_ : 1.0f;
  float x = pen.x;
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp = utf8::Next(utf8, i);
    // A line break adds neither width nor a new line here; the text on both sides runs on from the
    // same pen.
    if (cp == '\n' || cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    const Glyph* g = Find(cp);
    if (out && g->x1 > g->x0 && cp != ' ')
      out->push_back({{x + g->x0 * s, pen.y + g->y0 * s},
                      {x + g->x1 * s, pen.y + g->y1 * s},
                      {g->u0, g->v0},
                      {g->u1, g->v1}});
    x += g->advance * s;
  }
  return x - pen.x;
}

float FontAtlas::LineHeight(float size, float lineSpacing) const {
  return (ascent_ + descent_ + lineGap_) * (size / emPixels_) * lineSpacing;
}

std::vector<FontAtlas::PlacedGlyph> FontAtlas::LayoutInBox(std::string_view text, float size,
                                                           const Rect2D& box, float hAlign, float vAlign,
                                                           bool wrap, bool truncate,
                                                           float lineSpacing) const {
  std::vector<PlacedGlyph> out;
  if (size <= 0 || text.empty()) return out;
  const float scale = size / emPixels_;
  auto glyph = [&](uint32_t cp) -> const Glyph& { return *Find(IsSpace(cp) ? ' ' : cp); };
  auto advance = [&](uint32_t cp) { return glyph(cp).advance * scale; };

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
    // A space never starts a new line, so it may hang past the edge. The line must hold something
    // already, so a glyph wider than the box still gets a place. The 0.01 keeps rounding from
    // breaking text that just fits.
    if (wrap && !IsSpace(cp) && !line.empty() && width + a > maxWidth + 0.01f) {
      // Break at the last space of the line, else inside the word.
      auto sp = std::find_if(line.rbegin(), line.rend(), IsSpace);
      std::vector<uint32_t> rest;
      if (sp != line.rend()) {
        // base() of the reverse iterator is the element after the space: with "ab cd" and 'e'
        // next, "cd" moves down and "ab" stays, its trailing space dropped.
        auto cut = sp.base();  // first code point after the space
        rest.assign(cut, line.end());
        line.erase(cut, line.end());
        while (!line.empty() && IsSpace(line.back())) line.pop_back();
      }
      // Growing lines can move its elements, so `line` must not be used from here on. The width
      // restarts from the carried code points.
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
    // The small term keeps a box of exactly three lines from rounding down to two.
    auto fit = static_cast<size_t>(std::floor(box.height() / lineH + 1e-3f));
    count = std::clamp<size_t>(fit, 1, lines.size());
  }
  const float blockH = lineH * static_cast<float>(count);
  // y is up, and vAlign shares out the spare height: a 40 high block in a box from 0 to 100 with
  // vAlign 0.5 starts at 100 - 60 * 0.5 = 70 and ends at 30.
  const float top = box.max.y - (box.height() - blockH) * vAlign;
  for (size_t i = 0; i < count; ++i) {
    float w = 0;
    for (uint32_t cp : lines[i]) w += advance(cp);
    float x = box.min.x + (box.width() - w) * hAlign;
    const float baseline = top - ascent_ * scale - lineH * static_cast<float>(i);
    for (uint32_t cp : lines[i]) {
      const Glyph& g = glyph(cp);
      if (!IsSpace(cp) && g.x1 > g.x0) {
        PlacedGlyph pg;
        // Glyph boxes are y down, so subtracting from the baseline flips them and y1 gives the
        // lower edge. The texture coordinates are not flipped: uv.min belongs to the quad's
        // top-left corner.
        pg.quad = {{x + g.x0 * scale, baseline - g.y1 * scale}, {x + g.x1 * scale, baseline - g.y0 * scale}};
        pg.uv = {{g.u0, g.v0}, {g.u1, g.v1}};
        pg.codepoint = cp;
        out.push_back(pg);
      }
      x += g.advance * scale;
    }
  }
  return out;
}

}  // namespace kc
