// The all-peers form of the wipers (`Wipers`) beside them on a networked object: each press
// toggles them on every peer's copy.
//
// Used where no room is there to send to (no view, not in a room), a sending operation
// does it here alone. A call reaches only the driver on the view's own object.
#pragma once

#include "driving/OnlinePropCalls.h"
#include "platform/core/Component.h"

namespace kc {

class WipersOnline : public Component, public OnlineWipers {
 public:
  static void Describe(Schema<WipersOnline>& s);

  // ---- sending ----
  void StartWipersOnline() override;

  // ---- remote-callable: the local operation (the call "WipersOnline") ----
  void Toggle();

 private:
  void Send(const char* call, void (WipersOnline::*here)());
};

}  // namespace kc
