// Base of the controls a player presses (button, toggle, slider, input field): the
// interactable switch, which canvas groups above can overrule. A control that cannot be
// pressed is drawn greyed.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UiControl.h"

namespace kc {

class Selectable : public Component, public UiControl {
 public:
  bool interactable = true;

  // Its own flag, enabled on an active entity, and every canvas group above allows it.
  bool IsInteractable() const;
  bool UiAcceptsPointer() const override { return IsInteractable(); }

  // Subclasses that override these call them.
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Schema<Selectable>& s);
};

}  // namespace kc
