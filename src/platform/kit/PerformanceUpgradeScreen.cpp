#include "platform/kit/PerformanceUpgradeScreen.h"

namespace kc {

void PerformanceUpgradeScreen::Describe(Schema<PerformanceUpgradeScreen>& s) {
  s.Field("CarSelected", &PerformanceUpgradeScreen::CarSelected);
  s.Op("SetCarSelected", &PerformanceUpgradeScreen::SetCarSelected);
}
KC_COMPONENT(PerformanceUpgradeScreen);

void PerformanceUpgradeScreen::SetCarSelected(int car) { CarSelected = car; }

}  // namespace kc
