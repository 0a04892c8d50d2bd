// The all-peers form of the object group switch (`ActiveComponent`) beside it on a networked
// object, with the police siren and the neon, which only these calls switch.
//
// Used where no room is there to send to (no view, not in a room), a sending operation
// does it here alone. A call reaches only the driver on the view's own object.
#pragma once

#include "platform/core/Component.h"

namespace kc {

class ActiveComponentOnline : public Component {
 public:
  static void Describe(Schema<ActiveComponentOnline>& s);

  // ---- sending ----
  void ActiveObOnline();
  void DeactiveObOnline();
  void ActiveSirenOnline();
  void DeactiveSirenOnline();
  void ActiveNeonOnline();
  void DeactiveNeonOnline();

  // ---- remote-callable: the local operation ----
  void ActiveObP();
  void DeactiveObP();
  void SirenActiveP();
  void SirenDeactiveP();
  void ActiveNeonP();
  void DeactiveNeonP();

 private:
  void Send(const char* call, void (ActiveComponentOnline::*here)());
};

}  // namespace kc
