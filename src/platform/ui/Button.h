// A push button. Its click actions (operations bound by name in the scene, and listeners
// added by code) run when a player clicks it while it is interactable. It plays nothing
// itself: sounds are click actions too.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace kc {

class Button : public Selectable {
 public:
  Event onClick;

  // A player's press: runs the click actions if the button is interactable. Returns
  // whether they ran.
  bool Press();
  // Runs the click actions whatever the button's state, as code calling it does.
  void RunClickActions();

  void OnUiClick() override { Press(); }

  static void Describe(Schema<Button>& s);
};

}  // namespace kc
