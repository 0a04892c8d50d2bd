/*
 * Passes enter and exit callbacks straight to Write, which logs one info line per call, while stay
 * callbacks get there only if logStay is set.
 */
#include "platform/physics/TriggerLogger.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace kc {

KC_COMPONENT(TriggerLogger);

void TriggerLogger::Describe(Schema<TriggerLogger>& s) {
  s.Field("label", &TriggerLogger::label);
  s.Field("logStay", &TriggerLogger::logStay);
}

void TriggerLogger::Write(const char* what, Collider& other) {
  world().log().Info((label.empty() ? entity().name() : label) + ": " + what + " " +
                     EntityPathOf(&other.entity()));
}

void TriggerLogger::OnTriggerEnter(Collider& other) { Write("enter", other); }
void TriggerLogger::OnTriggerStay(Collider& other) {
  if (logStay) Write("stay", other);
}
void TriggerLogger::OnTriggerExit(Collider& other) { Write("exit", other); }

}  // namespace kc
