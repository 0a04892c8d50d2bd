// A control held down by a finger (or the mouse) on the car's own canvas: while it is
// held it adds its share to the driver's controls of the car it sits in (throttle, brake
// and reverse, steering, handbrake), and it raises onDown when pressed and onUp when let
// go (the horn). Several held controls add up, so one finger can steer while another
// holds the throttle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/UiControl.h"

namespace kc {

class TouchHoldButton : public Component, public UiControl {
 public:
  enum Axis { kNone = -1, kVertical = 0, kHorizontal = 1, kHandbrake = 2 };

  int axis = kNone;
  float value = 1;  // added to the axis while held: vertical +1 throttle, -1 brake; horizontal -1 left
  Event onDown;
  Event onUp;
  bool held = false;

  static void Describe(Schema<TouchHoldButton>& s);

  // A finger comes down on it / lets go (what the interface calls; the console can too).
  void Down();
  void Up();

  void OnUiPointerDown(const UiPointerEvent& e) override;
  void OnUiPointerUp(const UiPointerEvent& e) override;
  void OnDisable() override;

 private:
  // Sums every held control of the car and hands the result to its vehicle controller.
  void ApplyToCar();
};

}  // namespace kc
