#include "props/TakeFunctionFromButton.h"

#include "platform/ui/Button.h"

namespace kc {

namespace {
void PressAll(const std::vector<Ref<Button>>& buttons) {
  // A click action may destroy a later button of the list; references read that as gone.
  for (const Ref<Button>& r : std::vector<Ref<Button>>(buttons))
    if (Button* b = r.get()) b->RunClickActions();
}
}  // namespace

void TakeFunctionFromButton::Describe(Schema<TakeFunctionFromButton>& s) {
  s.Field("CarCanvasClose", &TakeFunctionFromButton::CarCanvasClose);
  s.Field("CarCanvasClose2", &TakeFunctionFromButton::CarCanvasClose2);
  s.Op("UseButtonClose", &TakeFunctionFromButton::UseButtonClose);
  s.Op("UseButtonClose2", &TakeFunctionFromButton::UseButtonClose2);
}
KC_COMPONENT(TakeFunctionFromButton);

void TakeFunctionFromButton::UseButtonClose() { PressAll(CarCanvasClose); }
void TakeFunctionFromButton::UseButtonClose2() { PressAll(CarCanvasClose2); }

}  // namespace kc
