/*
 * On each enable, hides the object at the stored index and shows a randomly drawn one, whose index
 * is kept for the next enable.
 */
#include "props/RandomActivaotr.h"

#include "platform/core/World.h"
#include "props/PropZones.h"

namespace kc {

void RandomActivaotr::Describe(Schema<RandomActivaotr>& s) {
  s.Field("ObjectsList", &RandomActivaotr::ObjectsList);
  s.Field("currentIndex", &RandomActivaotr::currentIndex);
}
KC_COMPONENT(RandomActivaotr);

void RandomActivaotr::OnEnable() {
  const int count = static_cast<int>(ObjectsList.size());
  if (count == 0) return;
  const int drawn = world().random().Range(0, count);
  // An index outside the list, such as 5 with three objects, hides nothing.
  if (currentIndex >= 0 && currentIndex < count) props::SetShown(ObjectsList[currentIndex], false);
  currentIndex = drawn;
  props::SetShown(ObjectsList[currentIndex], true);
}

}  // namespace kc
