/*
 * Start schedules one delayed call of Ractivator, which switches each listed object off and on.
 */
#include "props/TimeReaActivator.h"

namespace kc {

namespace {
constexpr float kFirstRestart = 1;  // seconds after the component starts
}

void TimeReaActivator::Describe(Schema<TimeReaActivator>& s) {
  s.Field("Objects", &TimeReaActivator::Objects);
  s.Op("Ractivator", &TimeReaActivator::Ractivator);
}
KC_COMPONENT(TimeReaActivator);

void TimeReaActivator::Start() { Invoke("Ractivator", kFirstRestart); }

void TimeReaActivator::Ractivator() {
  for (const EntityRef& r : Objects) {
    Entity* e = r.get();
    // An empty reference is skipped and the rest of the list still restarts.
    if (!e) continue;
    e->SetActive(false);
    // An object that was inactive before the call ends up active too.
    e->SetActive(true);
  }
}

}  // namespace kc
