// The all-peers form of the four-state driver (`anima4`: a cabriolet's top and trunk)
// beside it on a networked object.
//
// Used where no room is there to send to (no view, not in a room), a sending operation
// does it here alone. A call reaches only the driver on the view's own object.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class anima4Online : public Component {
 public:
  static void Describe(Schema<anima4Online>& s);

  // ---- sending ----
  void Anim1Online();
  void Anim2Online();
  void Anim3Online();
  void Anim4Online();

  // ---- remote-callable: the local operation ----
  void Anim1P();
  void Anim2P();
  void Anim3P();
  void Anim4P();

 private:
  void Send(const char* call, void (anima4Online::*here)());
};

}  // namespace kc
