/*
 * Runs a button's click actions, either through Press, which refuses when the button is not
 * interactable, or directly through RunClickActions.
 */
#include "platform/ui/Button.h"

#include "platform/core/World.h"

namespace kc {

bool Button::Press() {
  if (!IsInteractable()) return false;
  RunClickActions();
  return true;
}

void Button::RunClickActions() { onClick.Invoke(world()); }

void Button::Describe(Schema<Button>& s) {
  s.Inherit<Selectable>();
  s.Field("onClick", &Button::onClick);
  s.Op("Press", &Button::Press);
  s.Op("RunClickActions", &Button::RunClickActions);
}

KC_COMPONENT(Button);

}  // namespace kc
