/*
 * Gives the click counter's handlers the operation names that event bindings call them by, and
 * registers both test components.
 */
#include "UiFixture.h"
#include "support/TestComponent.h"

namespace kc::test {

void Clicks::Describe(Schema<Clicks>& s) {
  s.Op("Count", &Clicks::Count);
  s.Op("Add", &Clicks::Add);
  s.Op("TakeFloat", &Clicks::TakeFloat);
  s.Op("TakeText", &Clicks::TakeText);
  s.Op("TakeBool", &Clicks::TakeBool);
}

KC_TEST_COMPONENT(Clicks);
KC_TEST_COMPONENT(RefuseTouches);

}  // namespace kc::test
