/*
 * Turns pointer presses into driver input. Down and Up flip the held flag, then ApplyToCar
 * rebuilds the car's whole input from the flags of its controls, and only then is the event
 * raised. Because the input is rebuilt rather than adjusted, releasing one control leaves the
 * shares of the others in place.
 */
#include "driving/TouchHoldButton.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace kc {

void TouchHoldButton::Describe(Schema<TouchHoldButton>& s) {
  s.Field("axis", &TouchHoldButton::axis);
  s.Field("value", &TouchHoldButton::value);
  s.Field("onDown", &TouchHoldButton::onDown);
  s.Field("onUp", &TouchHoldButton::onUp);
  s.Field("held", &TouchHoldButton::held);
  s.Op("Down", &TouchHoldButton::Down);
  s.Op("Up", &TouchHoldButton::Up);
}
KC_COMPONENT(TouchHoldButton);

void TouchHoldButton::Down() {
  if (held) return;
  held = true;
  ApplyToCar();
  onDown.Invoke(world());
}

void TouchHoldButton::Up() {
  // Makes a second release harmless: a pointer up followed by OnDisable raises onUp once.
  if (!held) return;
  held = false;
  ApplyToCar();
  onUp.Invoke(world());
}

void TouchHoldButton::OnUiPointerDown(const UiPointerEvent&) { Down(); }
void TouchHoldButton::OnUiPointerUp(const UiPointerEvent&) { Up(); }

// A control hidden or destroyed under a finger lets go, so the car does not keep
// accelerating.
void TouchHoldButton::OnDisable() { Up(); }

void TouchHoldButton::ApplyToCar() {
  // A control without an axis only raises its events and leaves the car's input alone.
  if (axis == kNone) return;
  VehicleController* vc = entity().GetComponentInParent<VehicleController>();
  if (!vc) vc = world().System<VehicleSceneManager>().activePlayerVehicle();
  if (!vc) return;
  VehicleDriverInput in;
  Entity& car = vc->entity();
  for (TouchHoldButton* b : car.GetComponentsInChildren<TouchHoldButton>(true)) {
    if (!b->held) continue;
    if (b->axis == kVertical) in.vertical += b->value;
    if (b->axis == kHorizontal) in.horizontal += b->value;
    if (b->axis == kHandbrake) in.handbrake = true;
  }
  // Two held controls of +1 sum to 2 and are cut to 1; +1 and -1 cancel to 0.
  in.vertical = std::clamp(in.vertical, -1.0f, 1.0f);
  in.horizontal = std::clamp(in.horizontal, -1.0f, 1.0f);
  vc->SetDriverInput(in);
}

}  // namespace kc
