/*
 * Steps an index through the list and sets the visibility of every entry to match it.
 */
#include "props/Switch.h"

#include "props/PropZones.h"

namespace kc {

void Switch::Describe(Schema<Switch>& s) {
  s.Field("objects", &Switch::objects);
  s.Field("m_CurrentActiveObject", &Switch::m_CurrentActiveObject);
  s.Op("NextCamera", &Switch::NextCamera);
}
KC_COMPONENT(Switch);

void Switch::NextCamera() {
  const int count = static_cast<int>(objects.size());
  if (count == 0) return;
  int next = m_CurrentActiveObject + 1;
  // With three objects, index 2 gives 3 and wraps to 0; a stored index of -5 gives -4 and also
  // becomes 0.
  if (next >= count || next < 0) next = 0;
  for (int i = 0; i < count; ++i) props::SetShown(objects[i], i == next);
  m_CurrentActiveObject = next;
}

}  // namespace kc
