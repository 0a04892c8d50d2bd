// The all-peers form of the three-state driver (`anima3`: the turn signals) beside it on a
// networked object, with animation off ("Animatoroff"), which has no local twin.
//
// Used where no room is there to send to (no view, not in a room), a sending operation
// does it here alone. A call reaches only the driver on the view's own object.
#pragma once

#include "driving/OnlinePropCalls.h"
#include "platform/core/Component.h"

namespace kc {

class anima3Online : public Component, public OnlineTurnSignals {
 public:
  static void Describe(Schema<anima3Online>& s);

  // ---- sending ----
  void Anim1Online() override;
  void Anim2Online() override;
  void Anim3Online() override;
  void AnimatorOFFOnline() override;

  // ---- remote-callable: the local operation ----
  void Anim1P();
  void Anim2P();
  void Anim3P();
  void Animatoroff();

 private:
  void Send(const char* call, void (anima3Online::*here)());
};

}  // namespace kc
