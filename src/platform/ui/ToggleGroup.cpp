/*
 * Keeps a duplicate-free list of registered toggles and reads it through toggles(), which skips
 * null references and toggles whose own group field points elsewhere, so moving a toggle takes
 * effect at once.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace kc {

void ToggleGroup::Register(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(toggles_, Ref<Toggle>(t)); }

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  // A toggle moved to another group (or none) by code is no longer a member.
  for (const auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->group.get() == this) out.push_back(t);
  return out;
}

// toggles() returns a fresh vector, so callbacks run by SetIsOn may register or unregister toggles
// without upsetting this loop.
void ToggleGroup::NotifyOn(Toggle* on) {
  for (Toggle* t : toggles())
    if (t != on && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::MayTurnOff(const Toggle* t) const {
  if (allowSwitchOff) return true;
  for (Toggle* o : toggles())
    if (o != t && o->isOn()) return true;
  return false;
}

void ToggleGroup::Describe(Schema<ToggleGroup>& s) {
  s.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

KC_COMPONENT(ToggleGroup);

}  // namespace kc
