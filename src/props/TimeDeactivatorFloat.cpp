/*
 * Deactive starts a coroutine that waits for the configured delay and then hides the list.
 */
#include "props/TimeDeactivatorFloat.h"

#include "props/PropZones.h"

namespace kc {

void TimeDeactivatorFloat::Describe(Schema<TimeDeactivatorFloat>& s) {
  s.Field("Objects", &TimeDeactivatorFloat::Objects);
  s.Field("Time", &TimeDeactivatorFloat::Time).Unit("seconds");
  s.Op("Deactive", &TimeDeactivatorFloat::Deactive);
}
KC_COMPONENT(TimeDeactivatorFloat);

Routine TimeDeactivatorFloat::HideLater(float seconds) {
  co_await WaitSeconds(seconds);
  props::SetAllShown(Objects, false);
}

// Time is copied into the coroutine here, so changing it later leaves waits already running as
// they are.
void TimeDeactivatorFloat::Deactive() { StartRoutine(HideLater(static_cast<float>(Time))); }

}  // namespace kc
