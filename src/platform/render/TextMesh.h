// Text in the 3D scene (licence plates), in the entity's XY plane facing -Z like a quad,
// with the glyphs of the same font baker as the interface. The font's height (ascender
// to descender) in metres is characterSize * fontSize / 10.
#pragma once

#include <memory>
#include <string>

#include "platform/core/TextAnchor.h"
#include "platform/render/Renderer.h"

namespace kc {

class FontAtlas;
class Font;

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh : public Renderer {
 public:
  std::string text;
  int fontSize = 10;
  float characterSize = 1;
  float lineSpacing = 1;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  Color color = Color::White();
  std::shared_ptr<Font> font;  // null: the default font

  static void Describe(Schema<TextMesh>& s);
  void SetText(std::string t) { text = std::move(t); }
  // The glyph quads in local units, laid out with the font.
  TextItem ToItem(const FontAtlas& font) const;
  void Submit(RenderFrame& frame, const SubmitContext& ctx) override;
};

}  // namespace kc
