/*
 * Both trigger handlers go through Restrict, so the notice and the button change together, one on
 * while the other is off.
 */
#include "props/NoFlyZone.h"

#include "platform/ui/Selectable.h"
#include "props/PropZones.h"

namespace kc {

void NoFlyZone::Describe(Schema<NoFlyZone>& s) {
  s.Field("RestrictedFly", &NoFlyZone::RestrictedFly);
  s.Field("HeliButton", &NoFlyZone::HeliButton);
}
KC_COMPONENT(NoFlyZone);

void NoFlyZone::Restrict(bool on) {
  props::SetShown(RestrictedFly, on);
  // Handled apart from the notice, so a zone with only one of the two fields set still works.
  if (Entity* e = HeliButton.get())
    if (Selectable* button = e->GetComponent<Selectable>()) button->interactable = !on;
}

void NoFlyZone::OnTriggerEnter(Collider& other) {
  if (props::OwnTagged(other, props::kPlayerTag)) Restrict(true);
}

void NoFlyZone::OnTriggerExit(Collider& other) {
  if (props::OwnTagged(other, props::kPlayerTag)) Restrict(false);
}

}  // namespace kc
