/*
 * Lays out a string in the widget's own rectangle and adds one textured quad per glyph. Populate
 * picks the font, turns the alignment into two fractions, and converts each glyph's corners to the
 * screen.
 */
#include "platform/ui/Text.h"

#include "platform/render/FontAtlas.h"
#include "platform/render/Mesh2D.h"
#include "platform/ui/UiSystem.h"

namespace kc {

Text::Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

void Text::Populate(UiDrawContext& ctx) const {
  Color c = color * ctx.tint;
  if (c.a <= 0 || text.empty() || fontSize <= 0) return;
  // Only boldness selects a font, so Italic uses the same one as Normal.
  const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  const FontAtlas& font = ctx.ui.FontFor(bold);
  int a = static_cast<int>(alignment);
  if (a < 0 || a > 8) a = 0;
  // Alignment is read as a 3 by 3 grid, row by row: 5 gives h = 1 and v = 0.5.
  float h = static_cast<float>(a % 3) * 0.5f;
  float v = static_cast<float>(a / 3) * 0.5f;
  auto glyphs = font.LayoutInBox(text, static_cast<float>(fontSize), ctx.frame.rect, h, v,
                            horizontalOverflow == HorizontalWrapMode::Wrap,
                            verticalOverflow == VerticalWrapMode::Truncate, lineSpacing);
  ctx.mesh.SetFont(font);
  for (const auto& g : glyphs) {
    Vec2 p0 = ctx.frame.ToScreen(g.quad.min), p1 = ctx.frame.ToScreen(g.quad.max);
    // The corners are sorted again because the conversion to the screen may swap them.
    ctx.mesh.AddQuad({glm::min(p0, p1), glm::max(p0, p1)}, g.uv, c);
  }
}

void Text::Describe(Schema<Text>& s) {
  s.Inherit<Widget>();
  s.Field("text", &Text::text);
  s.Field("fontSize", &Text::fontSize).Unit("canvas units");
  s.Field("fontStyle", &Text::fontStyle);
  s.Field("alignment", &Text::alignment);
  s.Field("lineSpacing", &Text::lineSpacing);
  s.Field("horizontalOverflow", &Text::horizontalOverflow);
  s.Field("verticalOverflow", &Text::verticalOverflow);
}

KC_COMPONENT(Text);

}  // namespace kc
