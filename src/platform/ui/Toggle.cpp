/*
 * Keeps an on/off value, its graphic and its group in step. Clicks and direct field writes both
 * reach Set, which compares with shown_ to tell real changes from repeats.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/World.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/Widget.h"

namespace kc {

void Toggle::Set(bool on, bool notify) {
  if (ToggleGroup* g = group.get()) g->Register(this);  // a group set by code joins here
  isOn_ = on;
  const bool changed = on != shown_;
  shown_ = on;
  UpdateGraphic();
  if (!changed) return;
  // The group hears of it before onValueChanged runs, and also when notify is false.
  if (on)
    if (ToggleGroup* g = group.get()) g->NotifyOn(this);
  if (notify) onValueChanged.Invoke(world(), Value(on));
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnUiClick() {
  if (!IsInteractable()) return;
  if (isOn_) {
    // The group can refuse to let its toggle be switched off by a click; SetIsOn does not ask.
    if (ToggleGroup* g = group.get(); g && !g->MayTurnOff(this)) return;
    SetIsOn(false);
  } else {
    SetIsOn(true);
  }
}

void Toggle::SyncFields() {
  if (ToggleGroup* g = group.get()) g->Register(this);
  if (isOn_ != shown_) SetIsOn(isOn_);
}

void Toggle::UpdateGraphic() {
  if (Entity* g = graphic.get())
    for (Widget* w : g->GetComponents<Widget>()) w->SetRendererAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  shown_ = isOn_;
  UpdateGraphic();
  if (ToggleGroup* g = group.get()) {
    g->Register(this);
    // A toggle that starts on must tell its group, since no change passes through Set here.
    if (isOn_) g->NotifyOn(this);
  }
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group.get()) g->Unregister(this);
  Selectable::OnDisable();
}

void Toggle::Describe(Schema<Toggle>& s) {
  s.Inherit<Selectable>();
  s.Field("isOn", &Toggle::isOn_);
  s.Field("graphic", &Toggle::graphic);
  s.Field("group", &Toggle::group);
  s.Field("onValueChanged", &Toggle::onValueChanged);
  s.Op("SetIsOn", &Toggle::SetIsOn);
}

KC_COMPONENT(Toggle);

}  // namespace kc
