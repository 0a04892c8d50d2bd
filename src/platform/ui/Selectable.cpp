/*
 * Decides whether a control can be pressed and registers it with UiSystem while it is enabled.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"

namespace kc {

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(entity()).interactable;
}

void Selectable::OnEnable() { world().System<UiSystem>().AddControl(this); }

void Selectable::OnDisable() {
  // FindSystem can give null, so a control can be disabled with no UiSystem present.
  if (UiSystem* ui = world().FindSystem<UiSystem>()) ui->RemoveControl(this);
}

void Selectable::Describe(Schema<Selectable>& s) { s.Field("interactable", &Selectable::interactable); }

}  // namespace kc
