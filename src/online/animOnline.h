// The all-peers form of a two-state animation driver (`anim`: a door, a trunk, pop-up
// headlights) beside it on a networked object: each sending operation calls the state's
// remote operation on every peer's copy.
//
// Used where no room is there to send to (no view, not in a room), a sending operation
// does it here alone. A call reaches only the driver on the view's own object.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class animOnline : public Component {
 public:
  static void Describe(Schema<animOnline>& s);

  // ---- sending ----
  void Anim1Online();
  void Anim2Online();

  // ---- remote-callable: the local operation ----
  void Anim1P();
  void Anim2P();

 private:
  void Send(const char* call, void (animOnline::*here)());
};

}  // namespace kc
