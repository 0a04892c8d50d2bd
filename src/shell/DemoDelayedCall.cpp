/*
 * Start queues one call that sets a flag and logs a line.
 */
#include "shell/DemoDelayedCall.h"

#include "platform/core/World.h"

namespace kc {

void DemoDelayedCall::Describe(Schema<DemoDelayedCall>& s) {
  s.Field("Delay", &DemoDelayedCall::Delay).Unit("seconds");
  s.Field("Fired", &DemoDelayedCall::Fired);
  // Start passes this name to Invoke, so both strings must match.
  s.Op("Fire", &DemoDelayedCall::Fire);
}
KC_COMPONENT(DemoDelayedCall);

void DemoDelayedCall::Start() { Invoke("Fire", Delay); }

void DemoDelayedCall::Fire() {
  Fired = true;
  world().log().Info("demo: delayed call fired");
}

}  // namespace kc
