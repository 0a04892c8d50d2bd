/*
 * Sends each trigger event through SendAll. The remote call and the local substitute used outside
 * a room end in the same method, which sets one animator bool.
 */
#include "online/OpenGateOnline.h"

#include "online/NetCalls.h"

namespace kc {

void OpenGateOnline::Describe(Schema<OpenGateOnline>& s) {
  s.Field("animator", &OpenGateOnline::animator);
  s.Remote("OpenGate", &OpenGateOnline::OpenGate);
  s.Remote("CloseGate", &OpenGateOnline::CloseGate);
}
KC_COMPONENT(OpenGateOnline);

void OpenGateOnline::OnTriggerEnter(Collider&) {
  netcalls::SendAll(*this, "OpenGate", RpcTarget::All, {}, [this] { OpenGate(); });
}

void OpenGateOnline::OnTriggerExit(Collider&) {
  netcalls::SendAll(*this, "CloseGate", RpcTarget::All, {}, [this] { CloseGate(); });
}

void OpenGateOnline::OpenGate() {
  // The bool is set, not flipped, so repeated calls for a gate already open change nothing.
  if (Animator* a = animator.get()) a->SetBool("isopen", true);
}

void OpenGateOnline::CloseGate() {
  if (Animator* a = animator.get()) a->SetBool("isopen", false);
}

}  // namespace kc
