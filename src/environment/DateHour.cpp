/*
 * Takes one reading of the local time per frame and derives all three strings from it, so they
 * agree with each other; they are refreshed even when no Stamp text is set.
 */
#include "environment/DateHour.h"

#include "environment/LocalClock.h"
#include "platform/core/Format.h"
#include "platform/ui/Text.h"

namespace kc {

void DateHour::Describe(Schema<DateHour>& s) {
  s.Field("Date", &DateHour::Date);
  s.Field("Hour", &DateHour::Hour);
  s.Field("Complete", &DateHour::Complete);
  s.Field("Stamp", &DateHour::Stamp);
}
KC_COMPONENT(DateHour);

void DateHour::Update() { Show(LocalNow()); }

void DateHour::Show(const std::tm& now) {
  Complete = FormatDateTimeStandard(now, 'f');
  Date = FormatDateTimeStandard(now, 'd');
  Hour = FormatDateTimeStandard(now, 't');
  if (Text* t = Stamp.get()) t->text = Complete;
}

}  // namespace kc
