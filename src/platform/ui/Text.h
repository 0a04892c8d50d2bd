// A label: text in a TrueType font (DejaVu Sans), its size in canvas units, colour and
// alignment in its rectangle. Long lines wrap at spaces unless overflow is allowed.
#pragma once

#include <string>

#include "platform/core/TextAnchor.h"
#include "platform/ui/Widget.h"

namespace kc {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Widget {
 public:
  Text();

  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

  void Populate(UiDrawContext& ctx) const override;

  static void Describe(Schema<Text>& s);
};

}  // namespace kc
