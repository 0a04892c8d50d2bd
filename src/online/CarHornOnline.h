// The all-peers form of the horn (`CarHorn`) beside it on a networked object.
//
// Used where no room is there to send to (no view, not in a room), a sending operation
// does it here alone. A call reaches only the driver on the view's own object.
#pragma once

#include "driving/OnlinePropCalls.h"
#include "platform/core/Component.h"

namespace kc {

class CarHornOnline : public Component, public OnlineHorn {
 public:
  static void Describe(Schema<CarHornOnline>& s);

  // ---- sending ----
  void PlayHornOnline() override;
  void StopHornOnline() override;

  // ---- remote-callable: the local operation ----
  void HornOnline();
  void NoHornOnline();

 private:
  void Send(const char* call, void (CarHornOnline::*here)());
};

}  // namespace kc
