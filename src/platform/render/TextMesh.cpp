/*
 * Turns a text component into glyph quads for the frame. Submit skips empty text and picks the
 * font, then ToItem measures the lines, places the block by its anchor and each line by its
 * alignment. Nothing is cached: the layout is done afresh on every Submit, so changed fields show
 * in the next one.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Font.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Texture.h"

namespace kc {

void TextMesh::Describe(Schema<TextMesh>& s) {
  s.Inherit<Renderer>();
  s.Field("text", &TextMesh::text);
  s.Field("fontSize", &TextMesh::fontSize);
  s.Field("characterSize", &TextMesh::characterSize);
  s.Field("lineSpacing", &TextMesh::lineSpacing);
  s.Field("anchor", &TextMesh::anchor);
  s.Field("alignment", &TextMesh::alignment);
  s.Field("color", &TextMesh::color);
  s.Field("font", &TextMesh::font);
}

TextItem TextMesh::ToItem(const FontAtlas& font) const {
  TextItem t;
  t.material = sharedMaterial(0);
  // The item gets a plain pointer and no share in ownership, so the atlas texture must outlive the
  // use of the item.
  t.atlas = font.texture().get();
  t.color = color;
  t.model = transform().localToWorld();
  t.layer = entity().layer();
  // Lay out in atlas pixels (y down), then scale to metres with y up: the font's height
  // (ascender to descender) is characterSize * fontSize / 10 metres.
  const float em = font.emPixels();
  const float metresPerPixel =
      characterSize * static_cast<float>(std::max(fontSize, 1)) / 10.0f / font.pixelHeight();
  std::vector<std::string_view> lines;
  std::string_view rest = text;
  // Yields at least one line, so lines.size() - 1 below cannot wrap. A trailing newline adds an
  // empty last line. The views point into text, which must not change meanwhile.
  for (;;) {
    size_t nl = rest.find('\n');
    lines.push_back(rest.substr(0, nl));
    if (nl == std::string_view::npos) break;
    rest = rest.substr(nl + 1);
  }
  const float lineH = font.lineHeight() * lineSpacing;
  float widest = 0;
  std::vector<float> widths;
  for (auto l : lines) {
    widths.push_back(font.Measure(l, em));
    widest = std::max(widest, widths.back());
  }
  const float totalH = lineH * (lines.size() - 1) + font.ascent() + font.descent();
  // Reads the anchor's value as a cell in a 3 by 3 grid, row by row: 5 gives column 2 and row 1,
  // which moves the block left by its full width and up by half its height.
  const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  const float ox = col == 0 ? 0 : col == 1 ? -widest / 2 : -widest;
  const float oy = row == 0 ? 0 : row == 1 ? -totalH / 2 : -totalH;
  std::vector<FontAtlas::Quad> quads;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Alignment works within the widest line, apart from the anchor: for a line of 60 in a block
    // of 100, Center starts at 20 and Right at 40.
    float x = alignment == TextAlignment::Left ? 0 : alignment == TextAlignment::Center ? (widest - widths[i]) / 2 : widest - widths[i];
    quads.clear();
    font.Layout(lines[i], em, {x + ox, font.ascent() + lineH * i + oy}, &quads);
    for (const auto& q : quads)
      t.glyphs.push_back({{q.p0.x * metresPerPixel, -q.p0.y * metresPerPixel},
                          {q.p1.x * metresPerPixel, -q.p1.y * metresPerPixel}, q.uv0, q.uv1});
  }
  return t;
}

void TextMesh::Submit(RenderFrame& frame, const SubmitContext& ctx) {
  if (!text.empty()) frame.texts.push_back(ToItem(font ? font->atlas() : ctx.registry.DefaultFont()));
}

KC_COMPONENT(TextMesh);

}  // namespace kc
