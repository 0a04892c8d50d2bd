// Makes its toggles exclusive: turning one on turns the others off.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kc {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;  // whether the toggle that is on may be turned off

  void Register(Toggle* t);
  void Unregister(Toggle* t);
  // A member was turned on: turn the others off.
  void NotifyOn(Toggle* on);
  // Whether the toggle may turn off now (another member is on, or switching off is allowed).
  bool MayTurnOff(const Toggle* t) const;
  std::vector<Toggle*> toggles() const;

  static void Describe(Schema<ToggleGroup>& s);

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace kc
