/*
 * Carries four animation states to the peers, one call per state and no arguments. A sending
 * operation names the call and the matching member, Send passes both on, and the member drives the
 * anima4 beside it.
 */
#include "online/anima4Online.h"

#include "online/NetCalls.h"
#include "props/anima4.h"

namespace kc {

void anima4Online::Describe(Schema<anima4Online>& s) {
  s.Op("Anim1Online", &anima4Online::Anim1Online);
  s.Op("Anim2Online", &anima4Online::Anim2Online);
  s.Op("Anim3Online", &anima4Online::Anim3Online);
  s.Op("Anim4Online", &anima4Online::Anim4Online);
  // Each name here must match the string its sending operation passes below.
  s.Remote("Anim1P", &anima4Online::Anim1P);
  s.Remote("Anim2P", &anima4Online::Anim2P);
  s.Remote("Anim3P", &anima4Online::Anim3P);
  s.Remote("Anim4P", &anima4Online::Anim4P);
}
KC_COMPONENT(anima4Online);

void anima4Online::Send(const char* call, void (anima4Online::*here)()) {
  // The empty list means no arguments: the state is told by the call's name alone.
  netcalls::SendAll(*this, call, RpcTarget::All, {}, [&] { (this->*here)(); });
}

void anima4Online::Anim1Online() { Send("Anim1P", &anima4Online::Anim1P); }
void anima4Online::Anim2Online() { Send("Anim2P", &anima4Online::Anim2P); }
void anima4Online::Anim3Online() { Send("Anim3P", &anima4Online::Anim3P); }
void anima4Online::Anim4Online() { Send("Anim4P", &anima4Online::Anim4P); }

void anima4Online::Anim1P() {
  if (anima4* d = GetComponent<anima4>()) d->Anim1();
}
void anima4Online::Anim2P() {
  if (anima4* d = GetComponent<anima4>()) d->Anim2();
}
void anima4Online::Anim3P() {
  if (anima4* d = GetComponent<anima4>()) d->Anim3();
}
void anima4Online::Anim4P() {
  // As with the other three, nothing happens where the object has no anima4.
  if (anima4* d = GetComponent<anima4>()) d->Anim4();
}

}  // namespace kc
