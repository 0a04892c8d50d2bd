#include "platform/kit/DecalPainterScreen.h"

namespace kc {

void DecalPainterScreen::Describe(Schema<DecalPainterScreen>& s) {
  s.Field("CarSelected", &DecalPainterScreen::CarSelected);
  s.Op("SetCarSelected", &DecalPainterScreen::SetCarSelected);
}
KC_COMPONENT(DecalPainterScreen);

void DecalPainterScreen::SetCarSelected(int car) { CarSelected = car; }

}  // namespace kc
