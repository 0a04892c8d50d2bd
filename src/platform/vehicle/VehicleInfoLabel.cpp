/*
 * Shows one message at a time and counts it down in unscaled time. Hiding leaves the text in
 * place, so only the visible flag tells whether to draw it.
 */
#include "platform/vehicle/VehicleInfoLabel.h"

#include "platform/core/World.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace kc {

KC_COMPONENT(VehicleInfoLabel);

void VehicleInfoLabel::Describe(Schema<VehicleInfoLabel>& s) {
  s.Field("text", &VehicleInfoLabel::text);
  s.Field("visible", &VehicleInfoLabel::visible);
  s.Field("duration", &VehicleInfoLabel::duration).Unit("seconds");
  s.Op("Show", &VehicleInfoLabel::ShowMessage);
  s.Op("Hide", &VehicleInfoLabel::Hide);
}

void VehicleInfoLabel::Show(std::string message, float seconds) {
  text = std::move(message);
  visible = true;
  // Zero or negative seconds fall back to duration. A new message replaces the current one and
  // restarts the countdown.
  left_ = seconds > 0 ? seconds : duration;
}

void VehicleInfoLabel::Hide() {
  visible = false;
  left_ = 0;
}

// Takes the place of the label set before, so the one enabled last gets the messages.
void VehicleInfoLabel::OnEnable() { world().System<VehicleSceneManager>().SetInfoLabel(this); }

void VehicleInfoLabel::Update() {
  if (!visible) return;
  left_ -= world().time().unscaledDeltaTime;
  if (left_ <= 0) Hide();
}

}  // namespace kc
