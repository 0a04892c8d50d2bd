// Registers the fixture's stand-ins once for the whole test program.
#include "DrivingFixture.h"
#include "support/TestComponent.h"

namespace kc::test {
KC_TEST_COMPONENT(WeatherProbe);
KC_TEST_COMPONENT(SprayProbe);
KC_TEST_COMPONENT(LightsOnlineProbe);
KC_TEST_COMPONENT(SignalsOnlineProbe);
KC_TEST_COMPONENT(HornOnlineProbe);
KC_TEST_COMPONENT(WipersOnlineProbe);
KC_TEST_COMPONENT(PhotoProbe);
KC_TEST_COMPONENT(PanZoomProbe);
}  // namespace kc::test
