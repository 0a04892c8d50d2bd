#include "platform/kit/WheelAlignmentScreen.h"

namespace kc {

void WheelAlignmentScreen::Describe(Schema<WheelAlignmentScreen>& s) {
  s.Field("CarSelected", &WheelAlignmentScreen::CarSelected);
  s.Op("SetCarSelected", &WheelAlignmentScreen::SetCarSelected);
}
KC_COMPONENT(WheelAlignmentScreen);

void WheelAlignmentScreen::SetCarSelected(int car) { CarSelected = car; }

}  // namespace kc
