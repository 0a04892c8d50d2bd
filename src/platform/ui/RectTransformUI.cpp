/*
 * Offers a preset that fills the parent and lists the layout fields in the schema.
 */
#include "platform/ui/RectTransformUI.h"

namespace kc {

// Leaves the pivot as it was, so local scaling still happens about that point.
void RectTransformUI::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransformUI::Describe(Schema<RectTransformUI>& s) {
  s.Field("anchorMin", &RectTransformUI::anchorMin);
  s.Field("anchorMax", &RectTransformUI::anchorMax);
  s.Field("pivot", &RectTransformUI::pivot);
  s.Field("anchoredPosition", &RectTransformUI::anchoredPosition).Unit("canvas units");
  s.Field("sizeDelta", &RectTransformUI::sizeDelta).Unit("canvas units");
}

KC_COMPONENT(RectTransformUI);

}  // namespace kc
