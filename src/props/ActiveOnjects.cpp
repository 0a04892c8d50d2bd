/*
 * Shows and hides two referenced objects independently: every operation hands its own object and a
 * fixed true or false to props::SetShown, and Describe registers the operations by name so that
 * scene events can call them.
 */
#include "props/ActiveOnjects.h"

#include "props/PropZones.h"

namespace kc {

void ActiveOnjects::Describe(Schema<ActiveOnjects>& s) {
  s.Field("Obj0", &ActiveOnjects::Obj0);
  s.Field("Obj1", &ActiveOnjects::Obj1);
  s.Op("ActiveObj0", &ActiveOnjects::ActiveObj0);
  s.Op("ActiveObj1", &ActiveOnjects::ActiveObj1);
  s.Op("DeactiveObj0", &ActiveOnjects::DeactiveObj0);
  s.Op("DeactiveObj1", &ActiveOnjects::DeactiveObj1);
}
KC_COMPONENT(ActiveOnjects);

void ActiveOnjects::ActiveObj0() { props::SetShown(Obj0, true); }
void ActiveOnjects::ActiveObj1() { props::SetShown(Obj1, true); }
void ActiveOnjects::DeactiveObj0() { props::SetShown(Obj0, false); }
void ActiveOnjects::DeactiveObj1() { props::SetShown(Obj1, false); }

}  // namespace kc
