/*
 * Start launches an endless routine and keeps its handle, which StopBlinking needs to end it.
 */
#include "shell/DemoBlinker.h"

namespace kc {

void DemoBlinker::Describe(Schema<DemoBlinker>& s) {
  s.Field("Target", &DemoBlinker::Target);
  s.Field("Interval", &DemoBlinker::Interval).Unit("seconds");
  s.Field("Blinks", &DemoBlinker::Blinks);
  s.Op("StopBlinking", &DemoBlinker::StopBlinking);
}
KC_COMPONENT(DemoBlinker);

void DemoBlinker::Start() { routine_ = StartRoutine(Blink()); }

void DemoBlinker::StopBlinking() { StopRoutine(routine_); }

Routine DemoBlinker::Blink() {
  for (;;) {
    // Interval is read again each round, so a change takes effect from the next wait.
    co_await WaitSeconds(Interval);
    if (Entity* t = Target.get()) t->SetActive(!t->activeSelf());
    ++Blinks;
  }
}

}  // namespace kc
