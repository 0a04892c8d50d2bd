/*
 * Reads the local time once at start and puts it into an interface text; without a text, Show does
 * nothing at all.
 */
#include "environment/ClockUI.h"

#include "environment/LocalClock.h"
#include "platform/core/Format.h"
#include "platform/ui/Text.h"

namespace kc {

void ClockUI::Describe(Schema<ClockUI>& s) { s.Field("Text1", &ClockUI::Text1); }
KC_COMPONENT(ClockUI);

void ClockUI::Start() { Show(LocalNow()); }

void ClockUI::Show(const std::tm& now) {
  if (Text* t = Text1.get()) t->text = FormatDateTime(now, "dddd  HH:mm  ");
}

}  // namespace kc
