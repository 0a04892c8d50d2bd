/*
 * Deactive starts a coroutine that waits and then hides the whole list.
 */
#include "props/TimeDeactivator.h"

#include "props/PropZones.h"

namespace kc {

namespace {
constexpr float kWait = 1;  // seconds of game time
}

void TimeDeactivator::Describe(Schema<TimeDeactivator>& s) {
  s.Field("Objects", &TimeDeactivator::Objects);
  s.Op("Deactive", &TimeDeactivator::Deactive);
}
KC_COMPONENT(TimeDeactivator);

Routine TimeDeactivator::HideLater(float seconds) {
  co_await WaitSeconds(seconds);
  // The list is read after the wait, so changes made to it in the meantime count.
  props::SetAllShown(Objects, false);
}

void TimeDeactivator::Deactive() { StartRoutine(HideLater(kWait)); }

}  // namespace kc
