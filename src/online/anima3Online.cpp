/*
 * Carries three animation states and a switch-off to the peers. Each sending operation hands Send
 * a call name and the member that does the same work here, and that member passes it to the anima3
 * driver on this object.
 */
#include "online/anima3Online.h"

#include "online/NetCalls.h"
#include "props/anima3.h"

namespace kc {

void anima3Online::Describe(Schema<anima3Online>& s) {
  s.Op("Anim1Online", &anima3Online::Anim1Online);
  s.Op("Anim2Online", &anima3Online::Anim2Online);
  s.Op("Anim3Online", &anima3Online::Anim3Online);
  s.Op("AnimatorOFFOnline", &anima3Online::AnimatorOFFOnline);
  // These names are what the sending operations pass as strings, so a rename has to be made in
  // both places.
  s.Remote("Anim1P", &anima3Online::Anim1P);
  s.Remote("Anim2P", &anima3Online::Anim2P);
  s.Remote("Anim3P", &anima3Online::Anim3P);
  s.Remote("Animatoroff", &anima3Online::Animatoroff);
}
KC_COMPONENT(anima3Online);

void anima3Online::Send(const char* call, void (anima3Online::*here)()) {
  // The references captured here end with Send, so the lambda cannot be kept for later.
  netcalls::SendAll(*this, call, RpcTarget::All, {}, [&] { (this->*here)(); });
}

void anima3Online::Anim1Online() { Send("Anim1P", &anima3Online::Anim1P); }
void anima3Online::Anim2Online() { Send("Anim2P", &anima3Online::Anim2P); }
void anima3Online::Anim3Online() { Send("Anim3P", &anima3Online::Anim3P); }
void anima3Online::AnimatorOFFOnline() { Send("Animatoroff", &anima3Online::Animatoroff); }

void anima3Online::Anim1P() {
  if (anima3* d = GetComponent<anima3>()) d->Anim1();
}
void anima3Online::Anim2P() {
  if (anima3* d = GetComponent<anima3>()) d->Anim2();
}
void anima3Online::Anim3P() {
  if (anima3* d = GetComponent<anima3>()) d->Anim3();
}
void anima3Online::Animatoroff() {
  // The driver's own name for this is AnimationOff.
  if (anima3* d = GetComponent<anima3>()) d->AnimationOff();
}

}  // namespace kc
