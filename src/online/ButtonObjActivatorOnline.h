// The all-peers form of a car's light switch (`ButtonObjActivator`, on the car's root)
// beside it: lights and pop-up headlights go on and off on every peer's copy.
//
// Used where no room is there to send to (no view, not in a room), a sending operation
// does it here alone. A call reaches only the driver on the view's own object.
#pragma once

#include "driving/OnlinePropCalls.h"
#include "platform/core/Component.h"

namespace kc {

class ButtonObjActivatorOnline : public Component, public OnlineLights {
 public:
  static void Describe(Schema<ButtonObjActivatorOnline>& s);

  // ---- sending ----
  void ActiveObOnline() override;
  void DeactiveObOnline() override;

  // ---- remote-callable: the local operation ----
  void ActiveObP();
  void DeactiveObP();

 private:
  void Send(const char* call, void (ButtonObjActivatorOnline::*here)());
};

}  // namespace kc
