/*
 * Calls props::SetShown with true on every entry, without checking which collider came in.
 */
#include "props/ActiveTow.h"

#include "props/PropZones.h"

namespace kc {

void ActiveTow::Describe(Schema<ActiveTow>& s) { s.Field("Trailer", &ActiveTow::Trailer); }
KC_COMPONENT(ActiveTow);

void ActiveTow::OnTriggerEnter(Collider&) { props::SetShown(Trailer, true); }

}  // namespace kc
