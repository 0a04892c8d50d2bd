/*
 * Exposes a widget's colour and touch flag; rendererAlpha_ stays out, being code-only.
 */
#include "platform/ui/Widget.h"

namespace kc {

void Widget::Describe(Schema<Widget>& s) {
  s.Field("color", &Widget::color);
  s.Field("raycastTarget", &Widget::raycastTarget);
}

}  // namespace kc
