// An on/off switch. A click flips it; every change raises onValueChanged with the new
// state (a bool). Its check mark (graphic) is drawn only while it is on.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace kc {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Event onValueChanged;
  EntityRef graphic;  // the check mark
  Ref<ToggleGroup> group;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnUiClick() override;
  void SyncFields() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Schema<Toggle>& s);

 private:
  void Set(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = true;
  bool shown_ = true;  // the state the events and the check mark last showed
};

}  // namespace kc
