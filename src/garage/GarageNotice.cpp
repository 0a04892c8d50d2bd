/*
 * Runs the message panel on one countdown, left_: Show starts it, Update runs it down and Hide
 * zeroes it.
 */
#include "garage/GarageNotice.h"

#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace kc {

void GarageNotice::Describe(Schema<GarageNotice>& s) {
  s.Field("Panel", &GarageNotice::Panel);
  s.Field("Message", &GarageNotice::Message);
  s.Field("Seconds", &GarageNotice::Seconds).Unit("seconds");
  s.Op("Show", &GarageNotice::Show);
  s.Op("Hide", &GarageNotice::Hide);
}
KC_COMPONENT(GarageNotice);

void GarageNotice::Start() {
  // A message shown before Start ran has left_ above 0 and must stay up.
  if (left_ <= 0) Hide();
}

void GarageNotice::Update() {
  if (left_ <= 0) return;
  left_ -= time().unscaledDeltaTime;
  if (left_ <= 0) Hide();
}

void GarageNotice::Show(std::string text) {
  if (Text* t = Message.get()) t->text = std::move(text);
  if (Entity* e = Panel.get()) e->SetActive(true);
  // Without the 0.01, Seconds of 0 would leave left_ at 0, and Update would return early and never
  // hide the panel.
  left_ = Seconds > 0 ? Seconds : 0.01f;
}

void GarageNotice::Hide() {
  left_ = 0;
  if (Entity* e = Panel.get()) e->SetActive(false);
}

void ShowNotice(const Ref<GarageNotice>& notice, std::string text) {
  if (GarageNotice* n = notice.get()) n->Show(std::move(text));
}

}  // namespace kc
