/*
 * Gives each of the two animation states a sending operation and a remote one; Send joins them by
 * call name and member pointer.
 */
#include "online/animOnline.h"

#include "online/NetCalls.h"
#include "props/anim.h"

namespace kc {

void animOnline::Describe(Schema<animOnline>& s) {
  s.Op("Anim1Online", &animOnline::Anim1Online);
  s.Op("Anim2Online", &animOnline::Anim2Online);
  s.Remote("Anim1P", &animOnline::Anim1P);
  s.Remote("Anim2P", &animOnline::Anim2P);
}
KC_COMPONENT(animOnline);

void animOnline::Send(const char* call, void (animOnline::*here)()) {
  // The lambda holds references to Send's locals, so it must run before Send returns.
  netcalls::SendAll(*this, call, RpcTarget::All, {}, [&] { (this->*here)(); });
}

void animOnline::Anim1Online() { Send("Anim1P", &animOnline::Anim1P); }
void animOnline::Anim2Online() { Send("Anim2P", &animOnline::Anim2P); }

void animOnline::Anim1P() {
  // An object without the driver ignores the call.
  if (anim* d = GetComponent<anim>()) d->Anim1();
}
void animOnline::Anim2P() {
  if (anim* d = GetComponent<anim>()) d->Anim2();
}

}  // namespace kc
