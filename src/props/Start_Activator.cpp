/*
 * Shows the referenced object from Start; nothing here hides it again afterwards.
 */
#include "props/Start_Activator.h"

#include "props/PropZones.h"

namespace kc {

void Start_Activator::Describe(Schema<Start_Activator>& s) {
  s.Field("ActiveThis", &Start_Activator::ActiveThis);
}
KC_COMPONENT(Start_Activator);

void Start_Activator::Start() { props::SetShown(ActiveThis, true); }

}  // namespace kc
